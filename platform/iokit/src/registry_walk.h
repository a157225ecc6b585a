// The services of a class: the entries attached below the root in the IOService plane whose class
// is the one asked for or inherits from it, in registry order (depth-first from the root, children
// in order, each entry once however many parents it has).
#ifndef KZR_IOKIT_REGISTRY_WALK_H
#define KZR_IOKIT_REGISTRY_WALK_H

#include <cstdint>
#include <vector>

#include "registry.h"

namespace kzr::iokit {

// The root itself is no service and never matches.
std::vector<uint32_t> ServicesOfClass(const Registry& registry, StringId className);

}  // namespace kzr::iokit

#endif
