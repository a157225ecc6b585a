// Call counts and fault countdowns of the I/O Kit functions, and the control side's view of them.
#include "call_book.h"

#include <IOKitStandIn.h>

#include <cstring>

namespace kzr::iokit {
namespace {

const char* const kCallNames[] = {
#define KZR_IOKIT_CALL_NAME(name) #name,
    KZR_IOKIT_CALLS(KZR_IOKIT_CALL_NAME)
#undef KZR_IOKIT_CALL_NAME
};
constexpr size_t kCallCount = sizeof kCallNames / sizeof kCallNames[0];

struct CallBook {
  int calls[kCallCount] = {};
  int countdown[kCallCount] = {};  // 0: disarmed; n: the nth call from now fails
  int injected = 0;
};

CallBook& Book() {
  static CallBook book;
  return book;
}

// The position of the named function, or kCallCount.
size_t PositionOf(const char* function) {
  if (!function) return kCallCount;
  for (size_t position = 0; position < kCallCount; ++position) {
    if (strcmp(kCallNames[position], function) == 0) return position;
  }
  return kCallCount;
}

}  // namespace

const char* CallName(Call call) {
  return kCallNames[static_cast<size_t>(call)];
}

bool EnterCall(Call call) {
  CallBook& book = Book();
  size_t position = static_cast<size_t>(call);
  ++book.calls[position];
  if (book.countdown[position] == 0 || --book.countdown[position] != 0) return false;
  ++book.injected;
  return true;
}

bool FailCall(const char* function, int nth) {
  size_t position = PositionOf(function);
  if (position == kCallCount) return false;
  Book().countdown[position] = nth < 1 ? 0 : nth;
  return true;
}

int CallCount(const char* function) {
  size_t position = PositionOf(function);
  return position == kCallCount ? -1 : Book().calls[position];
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
