// The snapshot readers; each turns one file into a model of its own, which the loader then
// joins with the others. All raise SnapshotError.
#ifndef KZR_SNAPSHOT_SNAPSHOT_READERS_H
#define KZR_SNAPSHOT_SNAPSHOT_READERS_H

#include "keyed_archive.h"

#include <snapshot/property_value.h>
#include <snapshot/registry_model.h>

#include <string>
#include <string_view>
#include <vector>

namespace kzr::snapshot {

// An explorer's save: every entry of every plane. Entry IDs are the save's entry tags.
RegistryModel ReadIoregSave(const KeyedArchive& archive);

// `ioreg -a` output, parsed, showing the registry in `plane`. Consumes `document`.
RegistryModel ReadIoregPlist(PropertyValue& document, const std::string& plane);

// Whether `bytes` begin like `ioreg` text: their first line that is not blank is an entry line
// ("+-o ...") or names a plane ("IOService:").
bool LooksLikeIoregText(std::string_view bytes);

// `ioreg` text: its trees before any "PLANE:" line show `plane`, the others the plane they
// follow. Adds "line N: ..." to `warnings` for a file cut off and for lines clipped at ioreg's
// width.
RegistryModel ReadIoregText(std::string_view bytes, const std::string& plane, std::vector<std::string>& warnings);

}  // namespace kzr::snapshot

#endif
