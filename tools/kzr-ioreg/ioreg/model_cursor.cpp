// Keeping the model's place beside the plug-in's walk.
#include "ioreg/model_cursor.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kzr::ioreg {
namespace {

const std::vector<snapshot::EntryIndex> kNoChildren;

}  // namespace

const std::vector<snapshot::EntryIndex>& ModelCursor::ChildrenOf(snapshot::EntryIndex entry) const {
  const snapshot::PlanePlace* place = model_.FindPlace(entry, plane_);
  return place ? place->children : kNoChildren;
}

snapshot::EntryIndex ModelCursor::Enter(const TreePlace& place) {
  if (place.depth == 0) {
    const snapshot::PlanePlace* start = model_.FindPlace(start_, plane_);
    showing_ = start && startShowing_ < start->showings.size() ? std::optional(startShowing_) : std::nullopt;
    hidden_ = false;
    lastShown_ = true;
    return entered_ = start_;
  }
  Level& parent = open_.back();
  const std::vector<snapshot::EntryIndex>& children = ChildrenOf(parent.entry);
  if (parent.next == children.size()) {
    throw std::runtime_error("the plug-in gives \"" + model_.entries[parent.entry].name + "\" more children than the snapshot holds");
  }
  const size_t index = parent.next++;
  entered_ = children[index];
  showing_ = parent.showing ? model_.ShowingBelow(entered_, plane_, parent.entry, *parent.showing) : std::nullopt;
  hidden_ = parent.hidden || (parent.showing && !showing_);
  lastShown_ = index >= parent.lastShown;
  return entered_;
}

const snapshot::Showing* ModelCursor::Showing() const {
  const snapshot::PlanePlace* place = model_.FindPlace(entered_, plane_);
  return place && showing_ ? &place->showings[*showing_] : nullptr;
}

bool ModelCursor::ChildrenShown() const {
  const std::vector<snapshot::EntryIndex>& children = ChildrenOf(entered_);
  return std::any_of(children.begin(), children.end(), [this](snapshot::EntryIndex child) {
    return !showing_ || model_.ShowingBelow(child, plane_, entered_, *showing_);
  });
}

void ModelCursor::BeginChildren() {
  const std::vector<snapshot::EntryIndex>& children = ChildrenOf(entered_);
  size_t lastShown = children.empty() ? 0 : children.size() - 1;
  while (showing_ && lastShown > 0 && !model_.ShowingBelow(children[lastShown], plane_, entered_, *showing_)) --lastShown;
  open_.push_back({entered_, showing_, hidden_, 0, lastShown});
}

void ModelCursor::EndChildren() {
  const Level& level = open_.back();
  if (level.next != ChildrenOf(level.entry).size()) {
    throw std::runtime_error("the plug-in gives \"" + model_.entries[level.entry].name + "\" fewer children than the snapshot holds");
  }
  open_.pop_back();
}

}  // namespace kzr::ioreg
