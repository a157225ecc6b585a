// Keeping the model's place beside the plug-in's walk.
#include "ioreg/model_cursor.h"

#include <stdexcept>
#include <string>

namespace kzr::ioreg {
namespace {

// Pairs each node the walk enters with the next unused child of the model's parent entry. Each
// open level holds that parent and the index of its next child. Enter throws when the children run
// out, and EndChildren throws when some are left over.
const std::vector<snapshot::EntryIndex> kNoChildren;

}  // namespace

const std::vector<snapshot::EntryIndex>& ModelCursor::ChildrenOf(snapshot::EntryIndex entry) const {
  const snapshot::PlanePlace* place = model_.FindPlace(entry, plane_);
  return place ? place->children : kNoChildren;
}

snapshot::EntryIndex ModelCursor::Enter(const TreePlace& place) {
  // The start has no open parent level, so it must return before open_.back() is used.
  if (place.depth == 0) return entered_ = start_;
  Level& parent = open_.back();
  const std::vector<snapshot::EntryIndex>& children = ChildrenOf(parent.entry);
  if (parent.next == children.size()) {
    throw std::runtime_error("the plug-in gives \"" + model_.entries[parent.entry].name + "\" more children than the snapshot holds");
  }
  return entered_ = children[parent.next++];
}

void ModelCursor::EndChildren() {
  const Level& level = open_.back();
  if (level.next != ChildrenOf(level.entry).size()) {
    throw std::runtime_error("the plug-in gives \"" + model_.entries[level.entry].name + "\" fewer children than the snapshot holds");
  }
  open_.pop_back();
}

}  // namespace kzr::ioreg
