// Children and parents of a node, one piece of code for both: the list is made once from the
// entry's child or parent iterator in the node's plane, then handed out (Children, Parents)
// and counted (ChildCount, ParentCount).
#include "registry/node_neighbours.h"

#include "frame/host_calls.h"
#include "registry/node_data.h"
#include "registry/node_members.h"
#include "registry/registry_node.h"
#include "text/rb_text.h"

namespace {

// Which list of a node, and the registry call that iterates over its members.
struct Neighbours {
  REALarray IORegistryNodeData::*list;
  kern_return_t (*openIterator)(io_registry_entry_t entry, const io_name_t plane, io_iterator_t* iterator);
};

const Neighbours kChildren{&IORegistryNodeData::children, IORegistryEntryGetChildIterator};
const Neighbours kParents{&IORegistryNodeData::parents, IORegistryEntryGetParentIterator};

// Stores a new array of the neighbour nodes in the node, which keeps its one lock; a failing
// iterator leaves the array empty, a missing array leaves the field nil.
void BuildNeighbours(REALobject instance, const Neighbours& neighbours) {
  IORegistryNodeData* node = NodeData(instance);
  REALarray array = REALCreateObjectArray(-1);
  if (array != nullptr && node->entry != IO_OBJECT_NULL) {
    rbText plane(node->plane);
    io_iterator_t iterator = IO_OBJECT_NULL;
    if (neighbours.openIterator(node->entry, plane.GetUTF8(), &iterator) == KERN_SUCCESS &&
        iterator != IO_OBJECT_NULL) {
      InsertNodesFromIterator(array, iterator, node->plane);
      IOObjectRelease(iterator);
    }
  }
  node->*neighbours.list = array;
}

// The node's list in `list`, made by `build` on first use; the node keeps its lock.
REALarray ListBuiltOnce(REALobject instance, REALarray IORegistryNodeData::*list, void (*build)(REALobject)) {
  IORegistryNodeData* node = NodeData(instance);
  if (node->*list == nullptr) build(instance);
  return node->*list;
}

REALarray ParentList(REALobject instance) { return ListBuiltOnce(instance, &IORegistryNodeData::parents, BuildParents); }

// Returns `array` with a new lock the caller owns; nil for nil, and on a host without
// "REALLockObject", which could hand out the node's own list only without a lock of the caller's.
REALarray LockedList(REALarray array) { return REALLockObject(array) ? array : nullptr; }

int32_t ListCount(REALarray array) { return array != nullptr ? REALGetArrayUBound(array) + 1 : 0; }

}  // namespace

void BuildChildren(REALobject instance) { BuildNeighbours(instance, kChildren); }
void BuildParents(REALobject instance) { BuildNeighbours(instance, kParents); }
REALarray ChildList(REALobject instance) { return ListBuiltOnce(instance, &IORegistryNodeData::children, BuildChildren); }

// Children and Parents hand out the node's own list with a new lock the caller owns (nil: no list,
// or no lock for the caller).
REALarray GetChildren(REALobject instance) { return LockedList(ChildList(instance)); }
REALarray GetParents(REALobject instance) { return LockedList(ParentList(instance)); }
int32_t GetNodeCount(REALobject instance, int32_t) { return ListCount(ChildList(instance)); }
int32_t GetParentCount(REALobject instance, int32_t) { return ListCount(ParentList(instance)); }
