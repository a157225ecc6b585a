// Names as the File Manager's records hold them: a directory entry's UTF-8 bytes as an
// HFSUniStr255, and as the Pascal string of an FSSpec (cut and marked with the node ID when long).
#ifndef KZR_FM_NAMES_H
#define KZR_FM_NAMES_H

#include <CoreServices/CoreServices.h>

#include <string>

namespace kzr::fm {

// Writes `name` only on success; paramErr for bytes that are not UTF-8, errFSNameTooLong for a
// name of more than 255 UTF-16 units.
OSErr UnicodeName(const std::string& bytes, HFSUniStr255* name);

// The FSSpec name of an object named `bytes` whose node ID is `nodeID`.
void SpecName(const std::string& bytes, UInt32 nodeID, Str63 name);
// The bytes of an FSSpec name, and the node ID that a cut name ends in (0 when it ends in none).
std::string SpecNameBytes(const Str63 name, UInt32* markedNodeID);

}  // namespace kzr::fm

#endif
