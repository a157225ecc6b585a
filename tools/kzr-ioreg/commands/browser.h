// The browser as a whole, for main and for tests: reads the command line, loads the snapshots
// into the registry and the plug-in into a host, runs the command and gives its exit code.
#ifndef KZR_TOOLS_KZR_IOREG_COMMANDS_BROWSER_H
#define KZR_TOOLS_KZR_IOREG_COMMANDS_BROWSER_H

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "api/host_config.h"

namespace kzr::ioreg {

// The browser's host: the version asked for (none: a host that reports none), every sibling
// wrapper class (as with the family's other plug-ins loaded), the plug-in `plugin` names (--plugin)
// or else $KZR_PLUGIN_PATH or the one built here, and the lean books unless strict ones are asked for.
host::HostConfig BrowserHostConfig(std::optional<double> hostVersion, host::Bookkeeping books = host::Bookkeeping::kLean,
                                   const std::string& plugin = "");

// `arguments` without the program name; the result on `out`, messages on `err`. The browser's
// host keeps the lean books; tests may ask for the strict ones, which show the same.
int RunBrowser(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
               host::Bookkeeping books = host::Bookkeeping::kLean);

}  // namespace kzr::ioreg

#endif
