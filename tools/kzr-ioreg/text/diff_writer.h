// What diff found, as text in the manner of a unified diff, in the order of the comparison:
//   --- A
//   +++ B
//   -PATH                          an entry removed
//   +PATH                          an entry added
//   @@ PATH @@                     an entry whose properties differ, then a line a change:
//   -  KEY PATH = value            a member removed
//   +  KEY PATH = value            a member added
//      KEY PATH: old → new         a member changed (both whole where its kind changed)
//   -  KEY PATH has member         a member of a set removed (as ioreg shows it)
//   +  KEY PATH has member         a member of a set added
// A key path is the property's key, then "."KEY for a Dictionary's member and [N] for an array's
// element: "IOKitDiagnostics"."Classes"."IOUSBPipe", "IOConsoleUsers"[0]."kCGSSessionIDKey".
// Nothing at all where nothing differs.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_DIFF_WRITER_H
#define KZR_TOOLS_KZR_IOREG_TEXT_DIFF_WRITER_H

#include <ostream>
#include <string>
#include <vector>

#include "comparison/listing_comparison.h"

namespace kzr::ioreg {

// `before` and `after` name the two snapshots as the command line gave them.
void WriteDiffText(const std::string& before, const std::string& after, const std::vector<EntryChange>& changes, std::ostream& out);

// A key path as the lines show it.
std::string KeyPathText(const std::vector<KeyStep>& path);

}  // namespace kzr::ioreg

#endif
