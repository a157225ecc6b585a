// A node's life: made from a registry entry and a plane string, filled into arrays from an
// iterator, and destroyed by the host, giving back everything it holds.
#include "registry/registry_node.h"

#include <utility>

#include "frame/host_calls.h"
#include "registry/node_data.h"
#include "registry/node_members.h"

// Returns a new node the caller owns; releases `entry` if no node can be made. The node keeps
// `plane` with a lock of its own; on a host without "REALLockString" it can hold none, and so
// keeps no plane.
REALobject NewRegistryNode(io_registry_entry_t entry, REALstring plane) {
  REALobject node = REALnewInstance(IORegistryNodeClass.name);
  if (node == nullptr) {
    IOObjectRelease(entry);
    return nullptr;
  }
  IORegistryNodeData* data = NodeData(node);
  data->entry = entry;
  data->plane = REALLockString(plane) ? plane : nullptr;
  return node;
}

// Hands each entry of `iterator` to a new node; `array` keeps the only lock of each node.
void InsertNodesFromIterator(REALarray array, io_iterator_t iterator, REALstring plane) {
  ArrayInsertProc insert = REALGetArrayInsertProc(array);
  int32_t index = 0;
  for (io_registry_entry_t entry; (entry = IOIteratorNext(iterator)) != IO_OBJECT_NULL; ++index) {
    REALobject node = NewRegistryNode(entry, plane);
    if (insert != nullptr) insert(array, index, node);
    REALUnlockObject(node);
  }
}

// Gives back, in this order, the plane string, the lists of children and parents, the entry and
// the property list, leaving every field empty.
void IORegistryNodeDestructor(REALobject instance) {
  IORegistryNodeData* node = NodeData(instance);
  REALUnlockString(std::exchange(node->plane, nullptr));
  REALUnlockObject(std::exchange(node->children, nullptr));
  REALUnlockObject(std::exchange(node->parents, nullptr));
  if (io_registry_entry_t entry = std::exchange(node->entry, IO_OBJECT_NULL)) IOObjectRelease(entry);
  if (CFDictionaryRef properties = std::exchange(node->properties, nullptr)) CFRelease(properties);
}
