// Registry paths as I/O Kit writes them: "IOService:/" for the root and for its first child in
// the plane, then one component per entry down from there along each entry's first parent in the
// plane, each the entry's name there with "@location" when it has a location there.
#ifndef KZR_IOKIT_REGISTRY_PATHS_H
#define KZR_IOKIT_REGISTRY_PATHS_H

#include <string>

#include "registry.h"

namespace kzr::iokit {

// Writes the path of `entry` in the registered `plane`; false when the entry is not attached
// there (its first-parent chain does not reach the root).
bool BuildPath(const Registry& registry, uint32_t entry, StringId plane, std::string* path);

}  // namespace kzr::iokit

#endif
