// Finding entries by their 64-bit entry ID: a list of entry positions kept sorted by ID, sorted
// again only when IDs arrived out of order, so that adding a million entries stays linear.
#ifndef KZR_IOKIT_ENTRY_ID_INDEX_H
#define KZR_IOKIT_ENTRY_ID_INDEX_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kzr::iokit {

class EntryIdIndex {
 public:
  // Records that the entry at `position` has `id`; `idOf(position)` must give it from now on.
  void Add(uint64_t id, uint32_t position);
  // The position of the first entry added with `id`, or UINT32_MAX.
  template <typename IdOf>
  uint32_t Find(uint64_t id, IdOf idOf);
  // An ID above every ID recorded (none is left above the largest), at least `firstAssigned`.
  uint64_t NextFree(uint64_t firstAssigned) const;
  void Clear();

 private:
  std::vector<uint32_t> positions_;
  uint64_t highest_ = 0;
  bool sorted_ = true;
};

template <typename IdOf>
uint32_t EntryIdIndex::Find(uint64_t id, IdOf idOf) {
  auto byId = [&](uint32_t a, uint32_t b) { return idOf(a) < idOf(b); };
  if (!sorted_) {
    std::stable_sort(positions_.begin(), positions_.end(), byId);
    sorted_ = true;
  }
  auto lower = std::lower_bound(positions_.begin(), positions_.end(), id,
                                [&](uint32_t position, uint64_t wanted) { return idOf(position) < wanted; });
  return lower != positions_.end() && idOf(*lower) == id ? *lower : UINT32_MAX;
}

}  // namespace kzr::iokit

#endif
