// Reading the CF dictionary out of the wrapper that CFProperties hands to host code.
#include "reader/node_cf_properties.h"

#include <cstdint>
#include <cstring>

#include "abi/object_layout.h"

namespace kzr::ioreg {
namespace {

// Reads a wrapper's Core Foundation reference as a 32-bit word at a fixed offset in the object's
// memory. WrappedReference looks at the tag word first, and NodeCFProperties then accepts the
// reference only if it is a dictionary.
uint32_t WordAt(const host::ObjectRef& object, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(object.get()) + offset, sizeof word);
  return word;
}

}  // namespace

CFTypeRef WrappedReference(const host::ObjectRef& wrapper) {
  if (!wrapper || WordAt(wrapper, host::kWrapperTagOffset) != host::kSiblingWrapperTag) return nullptr;
  return reinterpret_cast<CFTypeRef>(static_cast<uintptr_t>(WordAt(wrapper, host::kWrapperReferenceOffset)));
}

NodeCFProperties::NodeCFProperties(RegistryReader& reader, const host::ObjectRef& node) {
  const host::Value result = reader.Call(node, "CFProperties");
  if (result.kind() != host::Value::Kind::kObject || !result.object()) return;
  // Kept before the reference is read, because the dictionary is borrowed from this wrapper and
  // must not outlive it.
  wrapper_ = result.object();
  const CFTypeRef reference = WrappedReference(wrapper_);
  if (reference != nullptr && CFGetTypeID(reference) == CFDictionaryGetTypeID()) dictionary_ = static_cast<CFDictionaryRef>(reference);
}

}  // namespace kzr::ioreg
