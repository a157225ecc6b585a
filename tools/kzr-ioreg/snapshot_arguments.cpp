// Snapshots named on the command line, loaded through the snapshot loader.
#include "snapshot_arguments.h"

#include <snapshot/snapshot_loader.h>

namespace kzr::ioreg {

// Turns the arguments into sources and loads them all in one call, so a single result covers the
// whole list. Warnings are printed only after a successful load; on an error, those collected are
// dropped and only the error is told.
bool LoadNamedSnapshots(const std::vector<std::string>& arguments, std::ostream& err) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(snapshot::ParseSnapshotArgument(argument));
  if (sources.empty()) sources.push_back({KZR_SAMPLE_SNAPSHOT, ""});
  std::vector<std::string> warnings;
  if (const std::optional<std::string> error = snapshot::LoadSnapshots(sources, &warnings)) {
    err << "kzr-ioreg: " << *error << "\n";
    return false;
  }
  for (const std::string& warning : warnings) err << "kzr-ioreg: warning: " << warning << "\n";
  return true;
}

}  // namespace kzr::ioreg
