// Fills the I/O Kit stand-in from a snapshot model.
#ifndef KZR_SNAPSHOT_REGISTRY_INSTALLER_H
#define KZR_SNAPSHOT_REGISTRY_INSTALLER_H

#include <snapshot/registry_model.h>

namespace kzr::snapshot {

// Empties the registry (ResetRegistry), then adds every entry of `model` with its ID, class
// chain, names and locations per plane, children in order, busy state, retain count and
// properties as Core Foundation values. The model's root becomes the registry's root (which
// keeps the stand-in's own ID). Consumes the model's properties as it goes, to keep the peak
// memory low; the registry holds the only retain of every installed property value.
void InstallRegistry(RegistryModel& model);

}  // namespace kzr::snapshot

#endif
