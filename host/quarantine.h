// Records the host has retired (destroyed objects, freed strings), kept out of reuse a while so
// that a late use of one is recognised as such instead of landing on a record made after it.
#ifndef KZR_HOST_QUARANTINE_H
#define KZR_HOST_QUARANTINE_H

#include <standin/address_map.h>

#include <cstddef>
#include <deque>

namespace kzr::host {

template <typename Record>
class Quarantine {
 public:
  // `release` frees a record for good once more than the limit are held, oldest first.
  explicit Quarantine(void (*release)(Record*)) : release_(release) {}

  void Add(Record* record) {
    if (!Keeps()) {
      release_(record);
      return;
    }
    records_.push_back(record);
    held_.Insert(record);
    ReleaseBeyondLimit();
  }
  bool Holds(const void* record) const { return held_.Contains(record); }
  // Whether Add keeps a record at all (a limit of 0 releases each at once).
  bool Keeps() const { return limit_ > 0; }
  // Lowering the limit releases the oldest at once.
  void SetLimit(size_t limit) {
    limit_ = limit;
    ReleaseBeyondLimit();
  }

 private:
  void ReleaseBeyondLimit() {
    while (records_.size() > limit_) {
      Record* oldest = records_.front();
      records_.pop_front();
      held_.Erase(oldest);
      release_(oldest);
    }
  }

  void (*release_)(Record*);
  std::deque<Record*> records_;
  standin::AddressSet held_;
  size_t limit_ = 100000;
};

}  // namespace kzr::host

#endif
