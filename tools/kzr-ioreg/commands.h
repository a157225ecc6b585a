// The browser's commands over a loaded plug-in: each writes its result to `out`, a failure
// that is not a host exception to `err`, and returns the exit code. A host exception ends a
// command by HostExceptionSeen.
#ifndef KZR_TOOLS_KZR_IOREG_COMMANDS_H
#define KZR_TOOLS_KZR_IOREG_COMMANDS_H

#include <ostream>

#include "command_line.h"
#include "registry_reader.h"

namespace kzr::ioreg {

// tree: the plane's tree from its root, as lines or one JSON node.
int RunTree(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// show: the members of the entry at the path.
int RunShow(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// child: the members of Child(index) of the entry at the path.
int RunChild(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// match: MatchingServices of the class, one path a line or a JSON array of nodes.
int RunMatch(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);
// html: the registry page, to standard output or to the options' file ("-": standard output).
int RunHtml(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kzr::ioreg

#endif
