// Checks of a joined snapshot model that no single reader can make.
#ifndef KZR_SNAPSHOT_MODEL_CHECKS_H
#define KZR_SNAPSHOT_MODEL_CHECKS_H

#include <snapshot/registry_model.h>

namespace kzr::snapshot {

// Raises SnapshotError naming both entries when two entries of one file share an ID (0, for
// an entry without ID, is not compared).
void CheckUniqueIds(const RegistryModel& model);

// Raises SnapshotError naming an entry that is its own ancestor in some plane.
void CheckAcyclic(const RegistryModel& model);

}  // namespace kzr::snapshot

#endif
