// Joining the models of several files of one machine into one.
#ifndef KZR_SNAPSHOT_MODEL_JOIN_H
#define KZR_SNAPSHOT_MODEL_JOIN_H

#include <snapshot/registry_model.h>

namespace kzr::snapshot {

// Moves `part` into `whole`, whose planes must not be those in which `part` has entries: roots
// become one, entries with equal non-zero IDs become one (the longer class chain and the first
// non-empty properties win, the showings of the others keeping what they showed; a differing
// name becomes the name in the part's planes), the rest are appended.
void JoinModel(RegistryModel& whole, RegistryModel&& part);

// Whether some entry of `model` has a place in `plane`.
bool PlaneHasEntries(const RegistryModel& model, const std::string& plane);

// Gives every entry with ID 0 a fresh ID above all IDs in use.
void AssignMissingIds(RegistryModel& model);

}  // namespace kzr::snapshot

#endif
