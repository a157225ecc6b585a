// Telling a device tree by its platform entry, and a plane by the root's list of planes.
#include "text_tree_plane.h"

#include "snapshot_readers.h"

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

bool IsDeviceTree(const RegistryModel& tree, PlaneIndex plane) {
  const std::vector<EntryIndex>& platforms = ChildrenIn(tree, tree.root, plane);
  return std::any_of(platforms.begin(), platforms.end(), [&](EntryIndex platform) {
    const std::vector<EntryIndex>& nodes = ChildrenIn(tree, platform, plane);
    return tree.NameInPlane(platform, plane) == kDeviceTreePlatform && std::any_of(nodes.begin(), nodes.end(), [&](EntryIndex node) {
             return std::find(kDeviceTreeNodes.begin(), kDeviceTreeNodes.end(), tree.NameInPlane(node, plane)) != kDeviceTreeNodes.end();
           });
  });
}

std::string ReadAsDeviceTree(const std::string& path) {
  return std::string("a device tree, read as ") + kDeviceTreePlane + " (IOService=" + path + " reads it as IOService)";
}

bool RootListsPlane(const RegistryModel& tree, const std::string& plane) {
  const PropertyValue* planes = FindMember(*tree.entries[tree.root].properties.As<PropertyDictionary>(), "IORegistryPlanes");
  const PropertyDictionary* listed = planes ? planes->As<PropertyDictionary>() : nullptr;
  return !listed || FindMember(*listed, plane) != nullptr;
}

}  // namespace kzr::snapshot
