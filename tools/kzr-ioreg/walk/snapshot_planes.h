// The planes of the loaded snapshot, as the commands name them: every registered plane whose root
// has children there (the page's plane switcher shows the same), and the check that a plane a
// command line names is one of them.
#ifndef KZR_TOOLS_KZR_IOREG_SNAPSHOT_PLANES_H
#define KZR_TOOLS_KZR_IOREG_SNAPSHOT_PLANES_H

#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "registry_reader.h"

namespace kzr::ioreg {

// In the registry's order of planes.
std::vector<std::string> SnapshotPlanes(RegistryReader& reader);

// The list as an unknown plane's message gives it: "IOService, IOPower, ...".
std::string PlaneList(const std::vector<std::string>& planes);

// Whether `plane` is one of the snapshot's planes; tells `err` the one line that names them when
// it is not.
bool CheckPlane(RegistryReader& reader, const std::string& plane, std::ostream& err);

// planes: each plane with the number of entries that it holds (the root included; an entry under
// several parents counted once: a share from each), or a JSON object of the counts.
int RunPlanes(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kzr::ioreg

#endif
