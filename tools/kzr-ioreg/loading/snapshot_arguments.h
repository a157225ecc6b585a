// Loading the snapshots that a command line names into the registry, with what the loader says.
#ifndef KZR_TOOLS_KZR_IOREG_LOADING_SNAPSHOT_ARGUMENTS_H
#define KZR_TOOLS_KZR_IOREG_LOADING_SNAPSHOT_ARGUMENTS_H

#include <snapshot/registry_model.h>

#include <ostream>
#include <string>
#include <vector>

namespace kzr::ioreg {

// Loads the snapshots, each "[PLANE=]FILE" (the bundled sample when none is named), in place of
// what the registry held; a FILE of text or `ioreg -a` output without PLANE= is read in
// `defaultPlane` where one is given (IOService otherwise). Tells `err` each warning of a snapshot
// that loads in part; false after telling it the loader's message when they do not load, or the
// one line of a PLANE= that names no plane (plane_name_check.h). Where `anyText` is given, sets it
// to whether one of them is `ioreg` text (which cannot tell how many NULs end printable data).
// With `keepModel`, LoadedModel gives the model they were read into afterwards (without the
// properties, which the registry holds).
bool LoadNamedSnapshots(const std::vector<std::string>& arguments, std::ostream& err, bool* anyText = nullptr,
                        bool keepModel = false, const std::string& defaultPlane = "");

// The model of the last load that kept it; empty before.
const snapshot::RegistryModel& LoadedModel();

}  // namespace kzr::ioreg

#endif
