// Call counts and fault countdowns, one slot per function, with the control calls over them.
#include "call_book.h"

#include <FileManagerStandIn.h>

#include <cstring>

namespace kzr::fm {
namespace {

const char* const kCallNames[] = {"FSPathMakeRef", "FSGetCatalogInfo", "FSRefMakePath"};
constexpr int kCallCount = sizeof kCallNames / sizeof kCallNames[0];

struct Slot {
  int calls = 0;
  int countdown = 0;  // 0: disarmed; n: the nth call from now fails
};

struct CallBook {
  Slot slots[kCallCount];
  int injected = 0;
};

CallBook& Book() {
  static CallBook book;
  return book;
}

// The slot of the named function, or null.
Slot* SlotNamed(const char* function) {
  for (int i = 0; function != nullptr && i < kCallCount; ++i) {
    if (std::strcmp(kCallNames[i], function) == 0) return &Book().slots[i];
  }
  return nullptr;
}

}  // namespace

bool EnterCall(Call call) {
  Slot& slot = Book().slots[static_cast<int>(call)];
  ++slot.calls;
  if (slot.countdown == 0 || --slot.countdown > 0) return false;
  ++Book().injected;
  return true;
}

bool FailCall(const char* function, int nth) {
  Slot* slot = SlotNamed(function);
  if (slot != nullptr) slot->countdown = nth > 0 ? nth : 0;
  return slot != nullptr;
}

void ClearFaults() {
  for (Slot& slot : Book().slots) slot.countdown = 0;
  Book().injected = 0;
}

int InjectedFaultCount() { return Book().injected; }

int CallCount(const char* function) {
  const Slot* slot = SlotNamed(function);
  return slot != nullptr ? slot->calls : -1;
}

void ResetCallCounts() {
  for (Slot& slot : Book().slots) slot.calls = 0;
}

}  // namespace kzr::fm
