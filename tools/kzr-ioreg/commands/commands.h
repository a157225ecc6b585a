// The browser's commands over a loaded plug-in: each writes its result to `out`, a failure
// that is not a host exception to `err`, and returns the exit code. A host exception ends a
// command by HostExceptionSeen.
#ifndef KZR_TOOLS_KZR_IOREG_COMMANDS_COMMANDS_H
#define KZR_TOOLS_KZR_IOREG_COMMANDS_COMMANDS_H

#include <ostream>

#include "command_line/command_line.h"
#include "loading/snapshot_arguments.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

// Shows the snapshots' load warnings on `err` as the options ask: none (-q), as a JSON list
// (--json), whole (--verbose) or a line each.
void ShowLoadWarnings(const BrowserOptions& options, const std::vector<LoadWarning>& warnings, std::ostream& err);

// The root of the plane, which the caller owns; nil after telling `err` there is none.
host::ObjectRef RootOfPlane(RegistryReader& reader, const std::string& plane, std::ostream& err);

// tree: the plane's tree from its root, as lines or one JSON node.
int RunTree(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// show: the members of the entry at the path.
int RunShow(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// child: the members of Child(index) of the entry at the path.
int RunChild(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// match: MatchingServices of the class, one path a line or a JSON array of nodes.
int RunMatch(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// drives: every block-storage driver's statistics, as a table or a JSON array.
int RunDrives(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// gpu: the accelerator's performance statistics, one pair a line or a JSON value.
int RunGpu(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// find: the entries of the plane that pass the tests, one path a line or a JSON array of nodes.
int RunFind(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// diff: the entries and properties that differ between two snapshots (exit 0 same, 1 differ,
// 2 trouble: a snapshot that does not load, a plane without root, a host exception).
int RunDiff(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// html: the registry page, to standard output or to the options' file ("-": standard output).
int RunHtml(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// planes: each plane with the number of entries that it holds, or a JSON object of the counts.
int RunPlanes(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// ioreg: the snapshot as ioreg printed it, with ioreg's options (exit 2 for options it refuses).
int RunIoreg(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kzr::ioreg

#endif
