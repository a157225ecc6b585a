// Loading a fresh copy of the plug-in, so that every Host starts with the plug-in's globals as
// at load time.
#ifndef KZR_HOST_API_PLUGIN_LOADER_H
#define KZR_HOST_API_PLUGIN_LOADER_H

#include <string>

namespace kzr::host {

using PluginResolver = void* (*)(const char* entryName);
using PluginMainFunction = void (*)(PluginResolver resolver);

// The plug-in a Host loads when its configuration names none: $KZR_PLUGIN_PATH when set, else
// the library built beside the host stand-in.
std::string DefaultPluginPath();

// Copies the library to a private temporary file, loads the copy, removes the file and returns
// its "REALPluginMain". The copy is never unloaded: its never-freed tables stay reachable.
// Throws std::runtime_error when any step fails.
PluginMainFunction LoadPluginCopy(const std::string& path);

}  // namespace kzr::host

#endif
