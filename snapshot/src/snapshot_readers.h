// The snapshot readers; each turns one file into a model of its own, which the loader then
// joins with the others. All raise SnapshotError.
#ifndef KZR_SNAPSHOT_SNAPSHOT_READERS_H
#define KZR_SNAPSHOT_SNAPSHOT_READERS_H

#include "keyed_archive.h"

#include <snapshot/property_value.h>
#include <snapshot/registry_model.h>
#include <snapshot/snapshot_loader.h>

#include <string>
#include <string_view>
#include <vector>

namespace kzr::snapshot {

// The plane of a one-plane file that names none, and of a text dump's device tree.
inline constexpr const char* kDefaultPlane = "IOService";
inline constexpr const char* kDeviceTreePlane = "IODeviceTree";

// An explorer's save: every entry of every plane. Entry IDs are the save's entry tags.
RegistryModel ReadIoregSave(const KeyedArchive& archive);

// `ioreg -a` output, parsed, showing the registry in `plane`. Consumes `document`.
RegistryModel ReadIoregPlist(PropertyValue& document, const std::string& plane);

// Whether `bytes` are `ioreg` text: their first line that is not blank is an entry line ("+-o
// ...") or a line that starts an entry line comes before anything of a property list (text
// added before the tree), or their first line names a plane ("IOService:") and nothing of a
// property list follows.
bool LooksLikeIoregText(std::string_view bytes);

// A plane that a text file's tree was read into, and how the file told it, for messages ("its
// line 3 \"IODeviceTree:\"", "its tree is a device tree"; empty where it is the plane given).
struct TreePlane {
  std::string plane;
  std::string told;
};

// `ioreg` text: its trees before any "PLANE:" line show the source's plane (where it names none,
// IODeviceTree for a device tree, IOService otherwise), the others the plane they follow. Adds
// "line N: ..." to `warnings` for text left out around the trees, a file cut off, lines clipped
// at ioreg's width and values read in part; sets `planes` to the planes read.
RegistryModel ReadIoregText(std::string_view bytes, const SnapshotSource& source, std::vector<std::string>& warnings,
                            std::vector<TreePlane>& planes);

}  // namespace kzr::snapshot

#endif
