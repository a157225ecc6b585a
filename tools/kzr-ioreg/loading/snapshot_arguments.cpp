// Snapshots named on the command line, loaded through the snapshot loader.
#include "loading/snapshot_arguments.h"

#include <snapshot/registry_installer.h>
#include <snapshot/snapshot_loader.h>

#include <algorithm>

#include "loading/plane_name_check.h"

namespace kzr::ioreg {
namespace {

snapshot::RegistryModel& KeptModel() {
  static snapshot::RegistryModel model;
  return model;
}

}  // namespace

const snapshot::RegistryModel& LoadedModel() { return KeptModel(); }

bool LoadNamedSnapshots(const std::vector<std::string>& arguments, std::ostream& err, bool* anyText, bool keepModel,
                        const std::string& defaultPlane) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(snapshot::ParseSnapshotArgument(argument));
  if (sources.empty()) sources.push_back({KZR_SAMPLE_SNAPSHOT, ""});
  for (snapshot::SnapshotSource& source : sources) {
    if (source.plane.empty() && !defaultPlane.empty()) source.plane = defaultPlane, source.planeUnlessSave = true;
  }
  std::vector<std::string> warnings;
  std::vector<snapshot::SnapshotForm> forms;
  snapshot::RegistryModel model;
  if (const std::optional<std::string> error = snapshot::ReadSnapshots(sources, model, &warnings, &forms)) {
    err << "kzr-ioreg: " << *error << "\n";
    return false;
  }
  snapshot::InstallRegistry(model);
  KeptModel() = keepModel ? std::move(model) : snapshot::RegistryModel();
  if (anyText) *anyText = std::find(forms.begin(), forms.end(), snapshot::SnapshotForm::kIoregText) != forms.end();
  if (!CheckNamedPlanes(sources, err)) return false;
  for (const std::string& warning : warnings) err << "kzr-ioreg: warning: " << warning << "\n";
  return true;
}

}  // namespace kzr::ioreg
