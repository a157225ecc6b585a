// Follows a tree walk through the plug-in in the snapshot model: the model's entry of each node
// the walk enters, found as the same child of the same parent (the registry's children, which
// the plug-in's Children gives, are the model's in its order). A walk that goes where the model
// has no entry shows the plug-in and the snapshot disagreeing: std::runtime_error.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_MODEL_CURSOR_H
#define KZR_TOOLS_KZR_IOREG_IOREG_MODEL_CURSOR_H

#include <snapshot/registry_model.h>

#include <vector>

#include "walk/tree_walk.h"

namespace kzr::ioreg {

class ModelCursor {
 public:
  ModelCursor(const snapshot::RegistryModel& model, snapshot::PlaneIndex plane, snapshot::EntryIndex start)
      : model_(model), plane_(plane), start_(start) {}

  // The entry of the node entered at `place` (the walk's start at depth 0).
  snapshot::EntryIndex Enter(const TreePlace& place);
  // Around the children of the entry entered last.
  void BeginChildren() { open_.push_back({entered_, 0}); }
  void EndChildren();

  // The children of `entry` in the plane.
  const std::vector<snapshot::EntryIndex>& ChildrenOf(snapshot::EntryIndex entry) const;

 private:
  struct Level {
    snapshot::EntryIndex entry;
    size_t next;
  };

  const snapshot::RegistryModel& model_;
  snapshot::PlaneIndex plane_;
  snapshot::EntryIndex start_;
  snapshot::EntryIndex entered_ = 0;
  std::vector<Level> open_;
};

}  // namespace kzr::ioreg

#endif
