// The check of the planes that "PLANE=FILE" names, once the files are loaded. A file of text or
// `ioreg -a` output may show any plane, so a new name is taken as the plane it names; but a name
// that misses a plane the registry knows by letter case or by one or two letters
// ("IODevicetree", "IODeviceTre") is a typo that would leave the plane meant empty: it is refused
// with one line naming the planes.
#ifndef KZR_TOOLS_KZR_IOREG_LOADING_PLANE_NAME_CHECK_H
#define KZR_TOOLS_KZR_IOREG_LOADING_PLANE_NAME_CHECK_H

#include <snapshot/snapshot_loader.h>

#include <ostream>
#include <string>
#include <vector>

namespace kzr::ioreg {

// Whether every plane the sources name is a plane of its own or one the registry knows (I/O
// Kit's standard planes, those of the saves loaded); tells `err` the one line otherwise.
bool CheckNamedPlanes(const std::vector<snapshot::SnapshotSource>& sources, std::ostream& err);

// The line about a plane that is not there, the one wording of every command: `no plane "NAME"`,
// then `where` (" in the snapshot"), then "; its planes: IOService, IOPower, ..." ("none").
std::string NoPlaneLine(const std::string& plane, const std::string& where, const std::vector<std::string>& planes);

}  // namespace kzr::ioreg

#endif
