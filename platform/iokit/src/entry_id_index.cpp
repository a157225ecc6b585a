// Finding entries by their entry ID.
#include <algorithm>

#include "entry_id_index.h"

namespace kzr::iokit {

void EntryIdIndex::Add(uint64_t id, uint32_t position) {
  // An equal ID keeps the list sorted, since it goes after the earlier one. Adding 5, 9, 7 clears
  // the flag at 7.
  if (!positions_.empty() && id < highest_) sorted_ = false;
  positions_.push_back(position);
  highest_ = std::max(highest_, id);
}

uint64_t EntryIdIndex::NextFree(uint64_t firstAssigned) const {
  if (positions_.empty() || highest_ < firstAssigned) return firstAssigned;
  // Adding 1 to UINT64_MAX would wrap to 0.
  return highest_ == UINT64_MAX ? highest_ : highest_ + 1;
}

void EntryIdIndex::Clear() {
  positions_.clear();
  highest_ = 0;
  sorted_ = true;
}

}  // namespace kzr::iokit
