// The depth-first walk over the IOService plane that matching uses.
#include "registry_walk.h"

namespace kzr::iokit {
namespace {

// Pushes the entry's children in the plane so that the first child comes off the stack first.
void PushChildren(const Registry& registry, uint32_t entry, StringId plane, std::vector<uint32_t>* stack) {
  const PlaneLinks* links = registry.FindLinks(entry, plane);
  if (links) stack->insert(stack->end(), links->children.rbegin(), links->children.rend());
}

}  // namespace

std::vector<uint32_t> ServicesOfClass(const Registry& registry, StringId className) {
  std::vector<uint32_t> services;
  StringId plane = registry.strings.Find("IOService");
  if (className == kNoString || className == kEmptyString || plane == kNoString) return services;
  std::vector<bool> seen(registry.EntryCount());
  std::vector<uint32_t> stack;
  seen[kRootEntry] = true;
  PushChildren(registry, kRootEntry, plane, &stack);
  while (!stack.empty()) {
    uint32_t entry = stack.back();
    stack.pop_back();
    if (seen[entry]) continue;
    seen[entry] = true;
    if (registry.classes.IsKindOf(registry.EntryAt(entry)->className, className)) services.push_back(entry);
    PushChildren(registry, entry, plane, &stack);
  }
  return services;
}

}  // namespace kzr::iokit
