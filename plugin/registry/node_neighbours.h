// A node's children and parents: the lists fetched from the registry on first use and kept.
#ifndef KZR_PLUGIN_REGISTRY_NODE_NEIGHBOURS_H
#define KZR_PLUGIN_REGISTRY_NODE_NEIGHBOURS_H

#include "frame/host_abi.h"

// Fill the node's list of children (parents) once, in the order the registry's iterator gives
// them; the list stays nil only when the host cannot make an array.
void BuildChildren(REALobject instance);
void BuildParents(REALobject instance);

// The node's list of children, built when needed; the node keeps its lock (nil: no list).
REALarray ChildList(REALobject instance);

#endif
