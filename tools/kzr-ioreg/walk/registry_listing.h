// Every entry of a plane with its properties, walked from the root through the plug-in as tree
// walks it, under a path that tells it apart from every other: the registry's own form of path
// (the root "PLANE:/", the entries below the root's first child, the platform, straight under
// "PLANE:/"), with the platform itself as "PLANE:/Name", each component its Name, and
// "Name@location" where the entry's Path shows a location; a path met again (siblings of one
// name, an entry reached through a second parent) gets "[2]", "[3]", ... in the order met.
#ifndef KZR_TOOLS_KZR_IOREG_WALK_REGISTRY_LISTING_H
#define KZR_TOOLS_KZR_IOREG_WALK_REGISTRY_LISTING_H

#include <string>
#include <vector>

#include "reader/received_value.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

struct ListedEntry {
  std::string path;
  ReceivedValue properties;
};

// In the order of the walk; `root` is taken over and released.
std::vector<ListedEntry> ListEntries(RegistryReader& reader, const std::string& plane, host::ObjectRef root);

}  // namespace kzr::ioreg

#endif
