// Reading the CF dictionary out of the wrapper that CFProperties hands to host code.
#include "reader/node_cf_properties.h"

#include <cstdint>
#include <cstring>

#include "abi/object_layout.h"

namespace kzr::ioreg {
namespace {

uint32_t WordAt(const host::ObjectRef& object, size_t offset) {
  uint32_t word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(object.get()) + offset, sizeof word);
  return word;
}

}  // namespace

NodeCFProperties::NodeCFProperties(RegistryReader& reader, const host::ObjectRef& node) {
  const host::Value result = reader.Call(node, "CFProperties");
  if (result.kind() != host::Value::Kind::kObject || !result.object()) return;
  wrapper_ = result.object();
  if (WordAt(wrapper_, host::kWrapperTagOffset) != host::kSiblingWrapperTag) return;
  const auto reference = reinterpret_cast<CFTypeRef>(static_cast<uintptr_t>(WordAt(wrapper_, host::kWrapperReferenceOffset)));
  if (reference != nullptr && CFGetTypeID(reference) == CFDictionaryGetTypeID()) dictionary_ = static_cast<CFDictionaryRef>(reference);
}

}  // namespace kzr::ioreg
