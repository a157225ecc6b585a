// The call books: counts and fault countdowns per public function and the one of any call that
// can fail, and the control calls that arm, clear and read them.
#include "calls.h"

#include <CFStandIn.h>

#include <string>
#include <unordered_map>

namespace kzr::cf {
namespace {

struct CallBooks {
  std::unordered_map<std::string, CallBook> byName;  // nodes never move: books keep their address
  int injected = 0;
};

// Made on first use and never destroyed, so that calls made during exit still find it.
CallBooks& TheCallBooks() {
  static CallBooks* books = new CallBooks;
  return *books;
}

// Counts down an armed book; true when it reaches the call chosen to fail.
bool CountsDownToFailure(CallBook& book) { return book.countdown > 0 && --book.countdown == 0; }

}  // namespace

CallBook& BookOfCall(const char* function) { return TheCallBooks().byName[function ? function : ""]; }

bool FaultFires(CallBook& book) {
  if (gQuietCalls > 0) return false;
  static CallBook& anyFailableCall = BookOfCall(kAnyFailableCall);
  const bool own = CountsDownToFailure(book);
  const bool any = CountsDownToFailure(anyFailableCall);
  if (!own && !any) return false;
  ++TheCallBooks().injected;
  return true;
}

void FailCall(const char* function, int nth) { BookOfCall(function).countdown = nth > 0 ? nth : 0; }

void ClearFaults() {
  CallBooks& books = TheCallBooks();
  for (auto& [name, book] : books.byName) book.countdown = 0;
  books.injected = 0;
}

int InjectedFaultCount() { return TheCallBooks().injected; }

int CallCount(const char* function) {
  const CallBooks& books = TheCallBooks();
  auto found = books.byName.find(function ? function : "");
  return found == books.byName.end() ? 0 : found->second.calls;
}

void ResetCallCounts() {
  for (auto& [name, book] : TheCallBooks().byName) book.calls = 0;
}

}  // namespace kzr::cf
