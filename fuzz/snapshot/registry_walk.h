// A short walk through an installed registry with the I/O Kit calls the plug-in makes: from the
// root down every plane (each entry once), reading each entry's name, class, path, properties
// and parents, and matching services by the class of each entry met. It aborts through
// FailInput when a call that must succeed on an installed registry fails.
#ifndef KZR_FUZZ_SNAPSHOT_REGISTRY_WALK_H
#define KZR_FUZZ_SNAPSHOT_REGISTRY_WALK_H

#include <string>

namespace kzr::fuzz {

// Walks the registry; `trace` says what was loaded, for the report. Releases every handle and
// CF object it obtains.
void WalkInstalledRegistry(const std::string& trace);

}  // namespace kzr::fuzz

#endif
