// Loading a fresh copy of the plug-in, so that every Host starts with the plug-in's globals as
// at load time: an ELF built here through dlopen, or the plug-in compiled for the Mac (the
// Mach-O archive of `make darwin`) through the Mach-O loader (macho/).
#ifndef KZR_HOST_API_PLUGIN_LOADER_H
#define KZR_HOST_API_PLUGIN_LOADER_H

#include <string>

namespace kzr::host {

using PluginResolver = void* (*)(const char* entryName);
using PluginMainFunction = void (*)(PluginResolver resolver);

// The plug-in a Host loads: `chosen` when given (a user named it); else $KZR_PLUGIN_PATH when
// set, so that every Host of a process (the browser's too) loads the plug-in it names, as the
// suites' runs over the Mach-O archive do; else `configured`, else the library built beside the
// host stand-in.
std::string PluginPath(const std::string& chosen, const std::string& configured);

// An ELF: copies the library to a private temporary file, loads the copy, removes the file and
// returns its "REALPluginMain"; the copy is never unloaded, so its never-freed tables stay
// reachable. A Mach-O archive or object: maps a fresh image of it (macho/macho_loader.h), never
// unmapped either. Throws std::runtime_error when any step fails, naming what failed.
PluginMainFunction LoadPluginCopy(const std::string& path);

// The start of the loaded library whose image holds `address`, as dladdr gives it for an ELF,
// and for a Mach-O plug-in the image the loader mapped; null when no library holds it (a heap block).
const void* LibraryContaining(const void* address);

}  // namespace kzr::host

#endif
