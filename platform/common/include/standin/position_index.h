// PositionIndex: finds the position of a key among the pairs of a dictionary that keeps them in
// a table of its own (in the order they came), by the key's hash. One flat array of slots with
// linear probing, each holding a position and its key's hash, so that a probe compares keys only
// where the hashes agree, and adding a key allocates nothing but the table's doubling when half
// full. Positions leave only all at once (Clear); a dictionary that removes a pair adds the rest
// again.
#ifndef KZR_STANDIN_POSITION_INDEX_H
#define KZR_STANDIN_POSITION_INDEX_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kzr::standin {

class PositionIndex {
 public:
  static constexpr size_t kAbsent = SIZE_MAX;

  // The position under `hash` for which `matches(position)` is true, or kAbsent.
  template <typename Matches>
  size_t Find(size_t hash, Matches matches) const {
    if (count_ == 0) return kAbsent;
    for (size_t at = Home(hash); slots_[at].position != 0; at = (at + 1) & mask_) {
      if (slots_[at].hash == static_cast<uint32_t>(hash) && matches(slots_[at].position - 1)) {
        return slots_[at].position - 1;
      }
    }
    return kAbsent;
  }

  // Files `position` under `hash`; the key at that position must not be filed already.
  void Add(size_t hash, size_t position) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Place(Slot{static_cast<uint32_t>(position + 1), static_cast<uint32_t>(hash)});
    ++count_;
  }

  void Clear() {
    slots_.clear();
    count_ = 0;
    mask_ = 0;
    shift_ = 32;
  }

 private:
  struct Slot {
    uint32_t position = 0;  // the position + 1; 0: empty
    uint32_t hash = 0;
  };
  static constexpr size_t kFirstSlots = 16;

  // The top bits of the hash times 2^32 / phi: hashes that differ only in their low or high bits
  // (addresses, small numbers) spread over the whole table.
  size_t Home(size_t hash) const { return (static_cast<uint32_t>(hash) * 0x9E3779B9u) >> shift_; }

  void Place(Slot slot) {
    size_t at = Home(slot.hash);
    while (slots_[at].position != 0) at = (at + 1) & mask_;
    slots_[at] = slot;
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? kFirstSlots : 2 * slots_.size());
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = 32;
    for (size_t n = slots_.size(); n > 1; n /= 2) --shift_;
    for (const Slot& slot : old) {
      if (slot.position != 0) Place(slot);
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t mask_ = 0;       // slots - 1
  unsigned shift_ = 32;   // 32 - log2(slots)
};

}  // namespace kzr::standin

#endif
