// Joining the models of several files of one machine into one.
#ifndef KZR_SNAPSHOT_MODEL_JOIN_H
#define KZR_SNAPSHOT_MODEL_JOIN_H

#include <snapshot/registry_model.h>

namespace kzr::snapshot {

// Moves `part` into `whole`: roots become one, entries with equal non-zero IDs become one (the
// longer class chain and the first non-empty properties win; a differing name becomes the
// name in the part's planes), the rest are appended. Raises SnapshotError when a plane of
// `part` already has entries in `whole`.
void JoinModel(RegistryModel& whole, RegistryModel&& part);

// Gives every entry with ID 0 a fresh ID above all IDs in use.
void AssignMissingIds(RegistryModel& model);

}  // namespace kzr::snapshot

#endif
