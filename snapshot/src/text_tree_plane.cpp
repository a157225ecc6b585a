// Telling a device tree by its platform entry, and a plane by the root's list of planes.
#include "text_tree_plane.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace kzr::snapshot {

namespace {

constexpr std::string_view kDeviceTreePlatform = "/";

// The nodes below "/" that the device trees of Macs have (Open Firmware's and EFI's).
constexpr std::array<std::string_view, 9> kDeviceTreeNodes = {"chosen", "options", "cpus", "memory", "aliases",
                                                               "packages", "openprom", "efi", "rom"};

const std::vector<EntryIndex>& ChildrenIn(const RegistryModel& tree, EntryIndex entry, PlaneIndex plane) {
  static const std::vector<EntryIndex> kNone;
  const PlanePlace* place = tree.FindPlace(entry, plane);
  return place ? place->children : kNone;
}

}  // namespace

std::vector<std::string> DeviceTreeNodes(const RegistryModel& tree, PlaneIndex plane) {
  std::vector<std::string> nodes;
  for (EntryIndex platform : ChildrenIn(tree, tree.root, plane)) {
    if (tree.NameInPlane(platform, plane) != kDeviceTreePlatform) continue;
    for (EntryIndex child : ChildrenIn(tree, platform, plane)) {
      const std::string& name = tree.NameInPlane(child, plane);
      if (std::find(kDeviceTreeNodes.begin(), kDeviceTreeNodes.end(), name) != kDeviceTreeNodes.end()) nodes.push_back(name);
    }
    if (!nodes.empty()) break;
  }
  return nodes;
}

bool RootListsPlane(const RegistryModel& tree, const std::string& plane) {
  const PropertyValue* planes = FindMember(*tree.entries[tree.root].properties.As<PropertyDictionary>(), "IORegistryPlanes");
  const PropertyDictionary* listed = planes ? planes->As<PropertyDictionary>() : nullptr;
  return !listed || FindMember(*listed, plane) != nullptr;
}

}  // namespace kzr::snapshot
