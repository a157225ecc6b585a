// Snapshots named on the command line, loaded through the snapshot loader.
#include "snapshot_arguments.h"

#include <snapshot/snapshot_loader.h>

#include "plane_name_check.h"

namespace kzr::ioreg {

// Turns the command-line arguments into snapshot sources, loads them all in one call, then checks
// the planes they name. A load error or a failed plane check returns false, and warnings are
// written only after both have passed.
bool LoadNamedSnapshots(const std::vector<std::string>& arguments, std::ostream& err, const std::string& defaultPlane) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(snapshot::ParseSnapshotArgument(argument));
  if (sources.empty()) sources.push_back({KZR_SAMPLE_SNAPSHOT, ""});
  for (snapshot::SnapshotSource& source : sources) {
    // A plane given in the argument is kept; the flag marks one that was filled in from the
    // default.
    if (source.plane.empty() && !defaultPlane.empty()) source.plane = defaultPlane, source.planeUnlessSave = true;
  }
  std::vector<std::string> warnings;
  if (const std::optional<std::string> error = snapshot::LoadSnapshots(sources, &warnings)) {
    err << "kzr-ioreg: " << *error << "\n";
    return false;
  }
  if (!CheckNamedPlanes(sources, err)) return false;
  for (const std::string& warning : warnings) err << "kzr-ioreg: warning: " << warning << "\n";
  return true;
}

}  // namespace kzr::ioreg
