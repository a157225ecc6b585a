// The planes of the loaded snapshot, as the commands name them: every registered plane whose root
// has children there (the page's plane switcher shows the same), the check that a plane a command
// line names is one of them, and the number of entries a plane holds.
#ifndef KZR_TOOLS_KZR_IOREG_WALK_SNAPSHOT_PLANES_H
#define KZR_TOOLS_KZR_IOREG_WALK_SNAPSHOT_PLANES_H

#include <ostream>
#include <string>
#include <vector>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

// In the registry's order of planes.
std::vector<std::string> SnapshotPlanes(RegistryReader& reader);

// Whether `plane` is one of the snapshot's planes; tells `err` the one line that names them when
// it is not, the snapshot called `snapshot` there (diff names which of its two files lacks it).
bool CheckPlane(RegistryReader& reader, const std::string& plane, std::ostream& err, const std::string& snapshot = "the snapshot");

// The number of entries that the plane holds: the root included, an entry under several parents
// counted once (a share from each).
size_t PlaneEntries(RegistryReader& reader, const std::string& plane);

// Each of the snapshot's planes with its entries, in the registry's order of planes.
struct PlaneCount {
  std::string plane;
  size_t entries = 0;
};
std::vector<PlaneCount> CountPlanes(RegistryReader& reader);

}  // namespace kzr::ioreg

#endif
