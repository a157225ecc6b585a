// Reading sibling wrappers' words.
#include "support/wrapped_values.h"

#include <cstring>

#include "abi/object_layout.h"

namespace kzr {

uint32_t ObjectWord(const host::ObjectRef& object, size_t offset) {
  uint32_t word;
  // memcpy copies the four bytes out without needing the address to be aligned. Nothing checks
  // `offset`, so all four must lie inside the object.
  std::memcpy(&word, reinterpret_cast<const char*>(object.get()) + offset, sizeof word);
  return word;
}

CFTypeRef WrappedReference(const host::ObjectRef& wrapper) {
  if (!wrapper) return nullptr;
  // The word is widened as unsigned before it becomes a pointer. No reference is added, so callers
  // must not release the result.
  return reinterpret_cast<CFTypeRef>(static_cast<uintptr_t>(ObjectWord(wrapper, host::kWrapperReferenceOffset)));
}

CFDictionaryRef WrappedDictionary(const host::ObjectRef& wrapper) {
  CFTypeRef reference = WrappedReference(wrapper);
  // The null test comes first because CFGetTypeID must not be given null.
  if (reference == nullptr || CFGetTypeID(reference) != CFDictionaryGetTypeID()) return nullptr;
  return static_cast<CFDictionaryRef>(reference);
}

}  // namespace kzr
