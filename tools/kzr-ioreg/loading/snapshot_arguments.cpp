// Snapshots named on the command line, loaded through the snapshot loader.
#include "loading/snapshot_arguments.h"

#include <snapshot/registry_installer.h>
#include <snapshot/snapshot_loader.h>

#include <algorithm>

#include "loading/plane_name_check.h"

namespace kzr::ioreg {
namespace {

// Loads the snapshots named by command line arguments into the registry and sorts the loader's
// warnings by file. LoadNamedSnapshots parses the arguments, reads them all into one model,
// installs it and then checks the plane names. The model kept for LoadedModel is a single static,
// so a reference to it stays valid while a later load changes what it holds.
snapshot::RegistryModel& KeptModel() {
  static snapshot::RegistryModel model;
  return model;
}

// The loader's warning "<file>: <text>" split at the file it names.
LoadWarning SplitWarning(const std::string& warning, const std::vector<snapshot::SnapshotSource>& sources) {
  for (const snapshot::SnapshotSource& source : sources) {
    // The separator is part of the match, so the path "a" does not claim a warning that starts
    // with "a.ioreg: ".
    const std::string head = source.path + ": ";
    if (warning.compare(0, head.size(), head) == 0) return {source.path, warning.substr(head.size())};
  }
  return {"", warning};
}

}  // namespace

const snapshot::RegistryModel& LoadedModel() { return KeptModel(); }

std::optional<LoadedSnapshots> LoadNamedSnapshots(const std::vector<std::string>& arguments, std::ostream& err, bool keepModel,
                                                  const std::string& defaultPlane) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(snapshot::ParseSnapshotArgument(argument));
  if (sources.empty()) sources.push_back({KZR_SAMPLE_SNAPSHOT, ""});
  for (snapshot::SnapshotSource& source : sources) {
    // planeUnlessSave marks the plane as a default and not the user's own choice, and
    // CheckNamedPlanes passes over such sources.
    if (source.plane.empty() && !defaultPlane.empty()) source.plane = defaultPlane, source.planeUnlessSave = true;
  }
  std::vector<std::string> warnings;
  std::vector<snapshot::SnapshotForm> forms;
  snapshot::RegistryModel model;
  if (const std::optional<std::string> error = snapshot::ReadSnapshots(sources, model, &warnings, &forms)) {
    err << "kzr-ioreg: " << *error << "\n";
    return std::nullopt;
  }
  // Installed before the next line moves the model away. Without keepModel an empty model replaces
  // the one kept earlier.
  snapshot::InstallRegistry(model);
  KeptModel() = keepModel ? std::move(model) : snapshot::RegistryModel();
  // Must follow the installation, as the check compares against the planes that the registry then
  // lists.
  if (!CheckNamedPlanes(sources, err)) return std::nullopt;
  LoadedSnapshots loaded;
  loaded.anyText = std::find(forms.begin(), forms.end(), snapshot::SnapshotForm::kIoregText) != forms.end();
  for (const std::string& warning : warnings) loaded.warnings.push_back(SplitWarning(warning, sources));
  return loaded;
}

}  // namespace kzr::ioreg
