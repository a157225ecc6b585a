// The two snapshot readers; each turns one file into a model of its own, which the loader
// then joins with the others. Both raise SnapshotError.
#ifndef KZR_SNAPSHOT_SNAPSHOT_READERS_H
#define KZR_SNAPSHOT_SNAPSHOT_READERS_H

#include "keyed_archive.h"

#include <snapshot/property_value.h>
#include <snapshot/registry_model.h>

#include <string>

namespace kzr::snapshot {

// An explorer's save: every entry of every plane. Entry IDs are the save's entry tags.
RegistryModel ReadIoregSave(const KeyedArchive& archive);

// `ioreg -a` output, parsed, showing the registry in `plane`. Consumes `document`.
RegistryModel ReadIoregPlist(PropertyValue& document, const std::string& plane);

}  // namespace kzr::snapshot

#endif
