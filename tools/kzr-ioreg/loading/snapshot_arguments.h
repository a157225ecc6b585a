// Loading the snapshots that a command line names into the registry, with what the loader says.
#ifndef KZR_TOOLS_KZR_IOREG_LOADING_SNAPSHOT_ARGUMENTS_H
#define KZR_TOOLS_KZR_IOREG_LOADING_SNAPSHOT_ARGUMENTS_H

#include <snapshot/registry_model.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kzr::ioreg {

// One warning of a snapshot that loads in part: the file as the command line named it, and what
// the loader says of it ("line N: ...").
struct LoadWarning {
  std::string file;
  std::string text;

  std::string Whole() const { return file.empty() ? text : file + ": " + text; }
};

// What a load gives besides the registry.
struct LoadedSnapshots {
  bool anyText = false;               // one of them is `ioreg` text (which cannot tell how many NULs end printable data)
  std::vector<LoadWarning> warnings;  // in the order the loader gives them
};

// Loads the snapshots, each "[PLANE=]FILE" (the bundled sample when none is named), in place of
// what the registry held; a FILE of text or `ioreg -a` output without PLANE= is read in
// `defaultPlane` where one is given (IOService otherwise). None after telling `err` the loader's
// message when they do not load, or the one line of a PLANE= that names no plane
// (plane_name_check.h); the warnings are the caller's to show. With `keepModel`, LoadedModel
// gives the model they were read into afterwards (without the properties, which the registry
// holds).
std::optional<LoadedSnapshots> LoadNamedSnapshots(const std::vector<std::string>& arguments, std::ostream& err,
                                                  bool keepModel = false, const std::string& defaultPlane = "");

// The model of the last load that kept it; empty before.
const snapshot::RegistryModel& LoadedModel();

}  // namespace kzr::ioreg

#endif
