// The browser as a whole, for main and for tests: reads the command line, loads the snapshots
// into the registry and the plug-in into a host, runs the command and gives its exit code.
#ifndef KZR_TOOLS_KZR_IOREG_BROWSER_H
#define KZR_TOOLS_KZR_IOREG_BROWSER_H

#include <ostream>
#include <string>
#include <vector>

namespace kzr::ioreg {

// `arguments` without the program name; the result on `out`, messages on `err`.
int RunBrowser(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace kzr::ioreg

#endif
