// The plug-in's side of the host ABI for host tests: its own declaration of the tables and
// entry signatures (plugin/frame/host_abi.h), and registering a definition written by a test
// through the resolver, as a plug-in does.
#ifndef KZR_TESTS_HOST_PLUGIN_SIDE_H
#define KZR_TESTS_HOST_PLUGIN_SIDE_H

#include "../plugin/frame/host_abi.h"
#include "api/host.h"

namespace kzr::host {

// The entry of that name as the resolver hands it out, cast to its signature (null if missing).
template <typename Proc>
Proc EntryAs(const Host& host, const char* name) {
  return reinterpret_cast<Proc>(host.Resolve(name));
}

inline void RegisterWithHost(const Host& host, REALclassDefinition* definition) {
  EntryAs<PluginRegisterClassProc>(host, "PluginRegisterClass")(definition);
}

inline void RegisterWithHost(const Host& host, REALmoduleDefinition* definition) {
  EntryAs<PluginRegisterModuleProc>(host, "PluginRegisterModule")(definition);
}

// A host object as the plug-in holds it, and back.
inline REALobject AsPluginObject(HostObject* object) { return reinterpret_cast<REALobject>(object); }
inline HostObject* AsHostObject(REALobject object) { return reinterpret_cast<HostObject*>(object); }

}  // namespace kzr::host

#endif
