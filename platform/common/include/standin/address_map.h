// AddressMap: the stand-ins' books of addresses (quarantined records, entry names, the largest
// pooled blocks), a value kept with each. One flat table of slots with linear probing and
// backward-shift deletion, so that finding, adding and removing an address touch one or two
// cache lines and allocate nothing, whatever the number of addresses held; the table doubles
// when half full. AddressSet keeps no value.
#ifndef KZR_STANDIN_ADDRESS_MAP_H
#define KZR_STANDIN_ADDRESS_MAP_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kzr::standin {

struct NoValue {};

template <typename Value = NoValue>
class AddressMap {
 public:
  size_t size() const { return count_; }

  // The value kept with `address`, or null when the address is not held (null never is).
  Value* Find(const void* address) {
    const size_t at = SlotOf(Key(address));
    return at == kNowhere ? nullptr : &slots_[at].value;
  }
  const Value* Find(const void* address) const { return const_cast<AddressMap*>(this)->Find(address); }
  bool Contains(const void* address) const { return Find(address) != nullptr; }

  // Holds `address` with `value`; false (nothing changed) when it is held already or is null.
  bool Insert(const void* address, Value value = Value()) {
    const uintptr_t key = Key(address);
    if (key == 0 || SlotOf(key) != kNowhere) return false;
    if (2 * (count_ + 1) > slots_.size()) Grow();
    size_t at = Home(key);
    while (slots_[at].key != 0) at = Next(at);
    slots_[at] = Slot{key, value};
    ++count_;
    return true;
  }

  // Lets `address` go; false when it was not held.
  bool Erase(const void* address) {
    size_t hole = SlotOf(Key(address));
    if (hole == kNowhere) return false;
    // Moves up every later slot of the run that may take the hole, so that no probe stops early.
    for (size_t at = Next(hole); slots_[at].key != 0; at = Next(at)) {
      if (Distance(Home(slots_[at].key), at) >= Distance(hole, at)) {
        slots_[hole] = slots_[at];
        hole = at;
      }
    }
    slots_[hole] = Slot{};
    --count_;
    return true;
  }

  void Clear() {
    slots_.clear();
    count_ = 0;
    mask_ = 0;
    shift_ = kKeyBits;
  }

  // Calls `visit(address, value)` for every address held, in no particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.key != 0) visit(reinterpret_cast<const void*>(slot.key), slot.value);
    }
  }

 private:
  struct Slot {
    uintptr_t key = 0;  // 0: empty
    [[no_unique_address]] Value value{};
  };
  static constexpr size_t kNowhere = SIZE_MAX;
  static constexpr size_t kFirstSlots = 64;
  static constexpr unsigned kKeyBits = 8 * sizeof(uintptr_t);
  // 2^bits / phi, odd: Fibonacci hashing spreads neighbouring addresses over the whole table.
  static constexpr uintptr_t kSpread = sizeof(uintptr_t) == 4 ? uintptr_t{0x9E3779B9u}
                                                              : static_cast<uintptr_t>(0x9E3779B97F4A7C15ull);

  static uintptr_t Key(const void* address) { return reinterpret_cast<uintptr_t>(address); }
  // The top bits of the address times kSpread.
  size_t Home(uintptr_t key) const { return static_cast<size_t>((key * kSpread) >> shift_); }
  size_t Next(size_t at) const { return (at + 1) & mask_; }
  size_t Distance(size_t from, size_t to) const { return (to - from) & mask_; }

  size_t SlotOf(uintptr_t key) const {
    if (key == 0 || count_ == 0) return kNowhere;
    for (size_t at = Home(key);; at = Next(at)) {
      if (slots_[at].key == key) return at;
      if (slots_[at].key == 0) return kNowhere;
    }
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? kFirstSlots : 2 * slots_.size());
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = kKeyBits;
    for (size_t n = slots_.size(); n > 1; n /= 2) --shift_;
    for (const Slot& slot : old) {
      if (slot.key == 0) continue;
      size_t at = Home(slot.key);
      while (slots_[at].key != 0) at = Next(at);
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  size_t mask_ = 0;             // slots - 1
  unsigned shift_ = kKeyBits;   // kKeyBits - log2(slots)
};

using AddressSet = AddressMap<>;

}  // namespace kzr::standin

#endif
