// The member Child(index): one child of a node by its position in the node's list of children.
// Every index from 0 to the last child gives that child; any other index raises
// "OutOfBoundsException" naming the method "Child" and the range 0 to the last index.
#include <cstdint>

#include "frame/host_calls.h"
#include "frame/host_exceptions.h"
#include "frame/old_host_storage.h"
#include "registry/node_members.h"
#include "registry/node_neighbours.h"

namespace {

constexpr const char* kIndexParameter = "index";
constexpr const char* kChildMethod = "Child";

// Returns element `index` (within the bounds) of `array` with a new lock the caller owns, or nil.
// Hosts below 2017.0 keep the element table at word 7 of the array; newer ones, and a host that
// takes no lock for the caller there (it lacks "REALLockObject"), hand one out through the get
// procedure.
REALobject ArrayElement(REALarray array, int32_t index) {
  if (auto* table = static_cast<REALobject*>(OldHostStorage(array))) {
    REALobject element = table[index];
    if (element == nullptr || REALLockObject(element)) return element;
  }
  ArrayGetProc get = REALGetArrayGetProc(array);
  return get != nullptr ? get(array, index) : nullptr;
}

}  // namespace

// Returns the child with a lock the caller owns; raises and returns nil for an index outside the list.
REALobject NodeNode(REALobject instance, int32_t index) {
  REALarray children = ChildList(instance);
  if (children == nullptr) {
    RaiseOutOfBoundsException(index, 0, 0, kIndexParameter, kChildMethod);
    return nullptr;
  }
  int32_t upperBound = REALGetArrayUBound(children);
  if (index < 0 || index > upperBound) {
    RaiseOutOfBoundsException(index, 0, int64_t{upperBound} + 1, kIndexParameter, kChildMethod);
    return nullptr;
  }
  return ArrayElement(children, index);
}
