// Call, lookup and fault books of the entry points. The entries count their calls under names
// of the host's own, whose text never changes, so the counter of a call is found by the address
// of its name; lookups and the books' readers go by the text.
#include "entries/entry_books.h"

#include <standin/address_map.h>

#include <unordered_map>
#include <utility>

#include "entry.h"

namespace kzr::host {
namespace {

struct EntryCounter {
  int calls = 0;
  int lookups = 0;
  int countdown = 0;  // 0: no fault armed
  std::function<void()> thrower;  // set: the armed call throws
};

struct EntryBooks {
  std::unordered_map<std::string, EntryCounter> byName;  // node-based: counters never move
  standin::AddressMap<EntryCounter*> byAddress;          // the same counters, by their name's address
  int injected = 0;
  bool logging = false;
  std::vector<EntryCall> log;
};

// Made on first use (a plain pointer test, cheap on every call) and never freed: entries may be
// called from static destructors.
EntryBooks* gBooks = nullptr;

[[gnu::noinline]] EntryBooks* NewEntryBooks() { return new EntryBooks(); }

EntryBooks& Books() { return *(gBooks != nullptr ? gBooks : (gBooks = NewEntryBooks())); }

EntryCounter& Counter(EntryBooks& books, const char* name) {
  if (EntryCounter** known = books.byAddress.Find(name)) return **known;
  EntryCounter& counter = books.byName[name];
  books.byAddress.Insert(name, &counter);
  return counter;
}

int Count(const std::string& name, int EntryCounter::*field) {
  auto found = Books().byName.find(name);
  return found != Books().byName.end() ? found->second.*field : 0;
}

}  // namespace

bool EnterBookedCall(const char* entryName, const void* subject) {
  EntryBooks& books = Books();
  const char* name = entryName != nullptr ? entryName : "(null)";
  EntryCounter& counter = Counter(books, name);
  ++counter.calls;
  if (books.logging) books.log.push_back({name, subject});
  if (counter.countdown == 0 || --counter.countdown > 0) return false;
  ++books.injected;
  if (counter.thrower) std::exchange(counter.thrower, nullptr)();
  return true;
}

int EntryCallCount(const std::string& name) { return Count(name, &EntryCounter::calls); }

int EntryLookupCount(const std::string& name) { return Count(name, &EntryCounter::lookups); }

void CountEntryLookup(const char* name) { ++Books().byName[name != nullptr ? name : "(null)"].lookups; }

int TotalEntryLookupCount() {
  int total = 0;
  for (const auto& [name, counter] : Books().byName) total += counter.lookups;
  return total;
}

void FailEntryCall(const std::string& name, int nth) { ThrowFromEntryCall(name, nth, nullptr); }

void ThrowFromEntryCall(const std::string& name, int nth, std::function<void()> thrower) {
  EntryCounter& counter = Books().byName[name];
  counter.countdown = nth > 0 ? nth : 0;
  counter.thrower = std::move(thrower);
}

int InjectedEntryFaultCount() { return Books().injected; }

void StartEntryCallLog() {
  Books().log.clear();
  Books().logging = true;
}

std::vector<EntryCall> TakeEntryCallLog() {
  Books().logging = false;
  std::vector<EntryCall> taken;
  taken.swap(Books().log);
  return taken;
}

void ResetEntryBooks() {
  for (auto& [name, counter] : Books().byName) counter = EntryCounter{};
  Books().injected = 0;
  Books().logging = false;
  Books().log.clear();
}

}  // namespace kzr::host
