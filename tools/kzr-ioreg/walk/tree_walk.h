// Walking a plane's tree depth first from a node, children in the order the node's Children
// gives them, handing each node to a sink as it is met. Only the path from the start down to
// the current node is held: each node is released once the sink has seen it and its children
// list has been taken, and each list is emptied as its nodes are handed out.
#ifndef KZR_TOOLS_KZR_IOREG_WALK_TREE_WALK_H
#define KZR_TOOLS_KZR_IOREG_WALK_TREE_WALK_H

#include <cstdint>
#include <optional>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

// Where a node stands in the walk.
struct TreePlace {
  uint32_t depth = 0;  // 0 for the start
  bool last = true;    // the last child of its parent (the start counts as last)
  bool atDepthLimit = false;  // the walk does not go below it
};

class TreeSink {
 public:
  virtual ~TreeSink() = default;
  // `node` is borrowed for the call; nil where the children list holds nil.
  virtual void Enter(const host::ObjectRef& node, const TreePlace& place) = 0;
  // Around the children of the node entered last, when the walk goes below it.
  virtual void BeginChildren() = 0;
  virtual void EndChildren() = 0;
  // After the node and its children.
  virtual void Leave() = 0;
};

// Walks from `start` (which the walk takes over) down to `maxDepth` levels below it (all levels
// when none). A host exception raised on the way ends the walk by HostExceptionSeen.
void WalkTree(RegistryReader& reader, host::ObjectRef start, std::optional<uint32_t> maxDepth, TreeSink& sink);

}  // namespace kzr::ioreg

#endif
