// Follows a tree walk through the plug-in in the snapshot model: the model's entry of each node
// the walk enters, found as the same child of the same parent (the registry's children, which
// the plug-in's Children gives, are the model's in its order), and how a text dump showed it
// there (an entry under several parents shows once below each showing of each). A walk that
// goes where the model has no entry shows the plug-in and the snapshot disagreeing:
// std::runtime_error.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_MODEL_CURSOR_H
#define KZR_TOOLS_KZR_IOREG_IOREG_MODEL_CURSOR_H

#include <snapshot/registry_model.h>

#include <optional>
#include <vector>

#include "walk/tree_walk.h"

namespace kzr::ioreg {

class ModelCursor {
 public:
  // `start` is entered first, as its `startShowing`th showing.
  ModelCursor(const snapshot::RegistryModel& model, snapshot::PlaneIndex plane, snapshot::EntryIndex start, uint32_t startShowing = 0)
      : model_(model), plane_(plane), start_(start), startShowing_(startShowing) {}

  // The entry of the node entered at `place` (the walk's start at depth 0).
  snapshot::EntryIndex Enter(const TreePlace& place);
  // How the text dump showed the entry entered last, there; null where it shows none there.
  const snapshot::Showing* Showing() const;
  // Which of its showings that is (for a cursor that starts there).
  uint32_t ShowingIndex() const { return showing_.value_or(0); }
  // Whether the dump shows the entry entered last nowhere here: it shows it below another place
  // of its parent (ioreg read the parent's children anew there), or it shows an ancestor so.
  bool Hidden() const { return hidden_; }
  // Whether the dump shows no later sibling of the entry entered last here.
  bool LastShown() const { return lastShown_; }
  // Whether the dump shows children of the entry entered last here (where it shows the entry so).
  bool ChildrenShown() const;
  // Around the children of the entry entered last.
  void BeginChildren();
  void EndChildren();

  // The children of `entry` in the plane.
  const std::vector<snapshot::EntryIndex>& ChildrenOf(snapshot::EntryIndex entry) const;

 private:
  struct Level {
    snapshot::EntryIndex entry;
    std::optional<uint32_t> showing;
    bool hidden;
    size_t next;
    size_t lastShown;  // the last of its children that the showing shows (the last of all where it is none)
  };

  const snapshot::RegistryModel& model_;
  snapshot::PlaneIndex plane_;
  snapshot::EntryIndex start_;
  uint32_t startShowing_;
  snapshot::EntryIndex entered_ = 0;
  std::optional<uint32_t> showing_;  // of the entry entered last, among its showings in the plane
  bool hidden_ = false;
  bool lastShown_ = true;
  std::vector<Level> open_;
};

}  // namespace kzr::ioreg

#endif
