// Making a registry node: the one way the plug-in turns a registry entry into an IORegistryNodeKZR.
#ifndef KZR_PLUGIN_REGISTRY_REGISTRY_NODE_H
#define KZR_PLUGIN_REGISTRY_REGISTRY_NODE_H

#include <IOKit/IOKitLib.h>

#include "frame/host_abi.h"

// Returns a new node the caller owns; the node takes over `entry` and locks `plane` (may be nil)
// for itself. Releases `entry` and returns nil if no node can be made.
REALobject NewRegistryNode(io_registry_entry_t entry, REALstring plane);

// Makes a node of every entry that `iterator` still gives and inserts them at 0, 1, ... of
// `array`, which locks each itself; a node that cannot be made leaves nil in its place. The
// iterator stays the caller's.
void InsertNodesFromIterator(REALarray array, io_iterator_t iterator, REALstring plane);

#endif
