// Call, lookup and fault books of the entry points. Entry names are mostly string literals, so
// the counter of a name is found by its address first (its text checked) and by its text else.
#include "entries/entry_books.h"

#include <unordered_map>
#include <utility>

#include "entry.h"

namespace kzr::host {
namespace {

struct EntryCounter {
  int calls = 0;
  int lookups = 0;
  int countdown = 0;  // 0: no fault armed
};

using NamedCounter = std::pair<const std::string, EntryCounter>;

struct EntryBooks {
  std::unordered_map<std::string, EntryCounter> byName;  // node-based: counters never move
  std::unordered_map<const char*, NamedCounter*> byAddress;
  int injected = 0;
  bool logging = false;
  std::vector<EntryCall> log;
};

EntryBooks& Books() {
  static auto* books = new EntryBooks();  // never freed: entries may be called from static destructors
  return *books;
}

EntryCounter& Counter(const char* name) {
  EntryBooks& books = Books();
  auto known = books.byAddress.find(name);
  if (known != books.byAddress.end() && known->second->first == name) return known->second->second;
  NamedCounter& named = *books.byName.try_emplace(name).first;
  books.byAddress[name] = &named;
  return named.second;
}

int Count(const std::string& name, int EntryCounter::*field) {
  auto found = Books().byName.find(name);
  return found != Books().byName.end() ? found->second.*field : 0;
}

}  // namespace

bool EnterCall(const char* entryName, const void* subject) {
  const char* name = entryName != nullptr ? entryName : "(null)";
  EntryCounter& counter = Counter(name);
  ++counter.calls;
  if (Books().logging) Books().log.push_back({name, subject});
  if (counter.countdown == 0 || --counter.countdown > 0) return false;
  ++Books().injected;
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

void FailEntryCall(const std::string& name, int nth) { Books().byName[name].countdown = nth > 0 ? nth : 0; }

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
