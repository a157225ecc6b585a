// Call counts and fault countdowns of the I/O Kit functions, and the control side's view of them.
#include "call_book.h"

#include <IOKitStandIn.h>

#include <cstring>

#include "call_log.h"

namespace kzr::iokit {
namespace {

const char* const kCallNames[] = {
#define KZR_IOKIT_CALL_NAME(name) #name,
    KZR_IOKIT_CALLS(KZR_IOKIT_CALL_NAME)
#undef KZR_IOKIT_CALL_NAME
};
constexpr size_t kCallCount = sizeof kCallNames / sizeof kCallNames[0];
constexpr size_t kAnyCall = kCallCount;      // the slot that every call ticks
constexpr size_t kNoCall = kCallCount + 1;   // a name that is no function here

struct CallBook {
  int calls[kCallCount + 1] = {};
  int countdown[kCallCount + 1] = {};  // 0: disarmed; n: the nth call from now fails
  int injected = 0;
};

CallBook& Book() {
  static CallBook book;
  return book;
}

// The slot of the named function, kAnyCall for kAnyIOKitCall, or kNoCall.
size_t PositionOf(const char* function) {
  if (!function) return kNoCall;
  if (strcmp(function, kAnyIOKitCall) == 0) return kAnyCall;
  for (size_t position = 0; position < kCallCount; ++position) {
    if (strcmp(kCallNames[position], function) == 0) return position;
  }
  return kNoCall;
}

// Moves a countdown one call on; true when it fires on this call.
bool Ticks(int& countdown) {
  return countdown != 0 && --countdown == 0;
}

}  // namespace

const char* CallName(Call call) {
  return kCallNames[static_cast<size_t>(call)];
}

bool EnterCall(Call call, uint32_t handle) {
  LogCall(call, handle);
  CallBook& book = Book();
  size_t position = static_cast<size_t>(call);
  ++book.calls[position];
  ++book.calls[kAnyCall];
  bool fires = Ticks(book.countdown[position]);
  fires = Ticks(book.countdown[kAnyCall]) || fires;
  if (fires) ++book.injected;
  return fires;
}

bool FailCall(const char* function, int nth) {
  size_t position = PositionOf(function);
  if (position == kNoCall) return false;
  Book().countdown[position] = nth < 1 ? 0 : nth;
  return true;
}

int CallCount(const char* function) {
  size_t position = PositionOf(function);
  return position == kNoCall ? -1 : Book().calls[position];
}

int InjectedFaultCount() {
  return Book().injected;
}

void ClearFaults() {
  CallBook& book = Book();
  std::memset(book.countdown, 0, sizeof book.countdown);
  book.injected = 0;
}

void ForgetCalls() {
  std::memset(Book().calls, 0, sizeof Book().calls);
}

}  // namespace kzr::iokit
