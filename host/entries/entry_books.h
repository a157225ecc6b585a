// The books every entry point keeps: calls per entry (counted by EnterCall, entry.h), lookups
// per name asked of the resolver (names it does not know included), an armed fault per entry
// and, while it runs, a log of the calls in order. A new Host starts them from zero.
#ifndef KZR_HOST_ENTRIES_ENTRY_BOOKS_H
#define KZR_HOST_ENTRIES_ENTRY_BOOKS_H

#include <functional>
#include <string>
#include <vector>

namespace kzr::host {

int EntryCallCount(const std::string& name);
int EntryLookupCount(const std::string& name);
void CountEntryLookup(const char* name);  // null counts under "(null)"
int TotalEntryLookupCount();

// Makes the `nth` call from now (1: the next) of the named entry give its neutral result; one
// countdown per entry, arming again replaces it, `nth` below 1 disarms it.
void FailEntryCall(const std::string& name, int nth);
// The same countdown, but the armed call runs `thrower` (which throws a C++ exception out of the
// entry, as a host whose allocation fails can) in place of giving the neutral result.
void ThrowFromEntryCall(const std::string& name, int nth, std::function<void()> thrower);
int InjectedEntryFaultCount();

// One entry call as the call log keeps it: the entry and the object or string the call is about
// (null for calls about none, or not told).
struct EntryCall {
  std::string entry;
  const void* subject;
};

// The call log: off until started, then every entry call in order until it is taken, which
// stops it again.
void StartEntryCallLog();
std::vector<EntryCall> TakeEntryCallLog();

void ResetEntryBooks();

}  // namespace kzr::host

#endif
