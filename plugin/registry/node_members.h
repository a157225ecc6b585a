// The functions behind the members of IORegistryNodeKZR, as the host calls them: methods take the
// instance first, property getters the instance and a parameter word that they ignore.
// Every object or string result carries one lock that the caller (the host) owns.
#ifndef KZR_PLUGIN_REGISTRY_NODE_MEMBERS_H
#define KZR_PLUGIN_REGISTRY_NODE_MEMBERS_H

#include <cstdint>

#include "frame/host_abi.h"

extern "C" {
void IORegistryNodeDestructor(REALobject instance);
REALobject NodeNode(REALobject instance, int32_t index);
REALobject GetProperties(REALobject instance);
REALarray GetChildren(REALobject instance);
REALobject GetCFProperties(REALobject instance);
REALarray GetParents(REALobject instance);
REALstring GetClass(REALobject instance, int32_t parameter);
REALstring GetName(REALobject instance, int32_t parameter);
REALstring rbGetPath(REALobject instance, int32_t parameter);
int32_t GetBusyState(REALobject instance, int32_t parameter);
int32_t GetRetainCount(REALobject instance, int32_t parameter);
int32_t GetDataCount(REALobject instance, int32_t parameter);
int32_t GetNodeCount(REALobject instance, int32_t parameter);
int32_t GetParentCount(REALobject instance, int32_t parameter);
}

#endif
