// The instance data of an IORegistryNodeKZR object: five words that the node owns (its lists of
// children and parents, its property list, its plane string and its registry entry).
#ifndef KZR_PLUGIN_REGISTRY_NODE_DATA_H
#define KZR_PLUGIN_REGISTRY_NODE_DATA_H

#include <IOKit/IOKitLib.h>

#include <cstddef>

#include "frame/host_abi.h"
#include "frame/plugin_definitions.h"

// All zero in a new instance (the host zero-fills instance data). Each field holds one reference
// of the node's own, given back by IORegistryNodeDestructor.
struct IORegistryNodeData {
  REALarray children;          // host array of child nodes, nil until first needed
  REALarray parents;           // host array of parent nodes, nil until first needed
  CFDictionaryRef properties;  // the entry's property list, null until first loaded
  REALstring plane;            // the plane in which the node sees the registry; may be nil
  io_registry_entry_t entry;   // 0 in a node that host code created itself
};

static_assert(sizeof(IORegistryNodeData) == 20, "five words of instance data");
static_assert(offsetof(IORegistryNodeData, children) == 0, "children word");
static_assert(offsetof(IORegistryNodeData, parents) == 4, "parents word");
static_assert(offsetof(IORegistryNodeData, properties) == 8, "properties word");
static_assert(offsetof(IORegistryNodeData, plane) == 12, "plane word");
static_assert(offsetof(IORegistryNodeData, entry) == 16, "entry word");

inline IORegistryNodeData* NodeData(REALobject node) {
  return InstanceData<IORegistryNodeData>(node, IORegistryNodeClass);
}

#endif
