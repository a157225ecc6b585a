// The pool of string records, the quarantine of freed ones and the misuse reports. A record is
// live while it is a block of the pool with a lock (its first word); the pool tells its own
// blocks from any other address before a record is read, so a garbage pointer is reported, never
// dereferenced, and a freed record is kept out of reuse for a while, so that a late lock or
// unlock is reported as one instead of landing on a new string.
#include <standin/block_pool.h>
#include <standin/misuse_book.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "lean_books.h"
#include "host_string.h"
#include "no_access_page.h"
#include "quarantine.h"
#include "string_books.h"

namespace kzr::host {
namespace {

void FreeRecord(HostString* string);

struct StringBook {
  standin::BlockPool records;  // live records and those in quarantine, whose lock count is 0
  size_t liveCount = 0;
  // The string found live last: host calls ask about the same string several times in a row.
  // It is forgotten when that string is retired, the only way a string stops being live.
  const HostString* lastFoundLive = nullptr;
  Quarantine<HostString> quarantine{&FreeRecord};
  uint32_t nextSerial = 1;
};

// Made on first use (a plain pointer test, cheap on every call) and never freed: strings may be
// unlocked in static destructors.
StringBook* gStrings = nullptr;

[[gnu::noinline]] StringBook* NewStringBook() { return new StringBook(); }

StringBook& Strings() { return *(gStrings != nullptr ? gStrings : (gStrings = NewStringBook())); }

void FreeRecord(HostString* string) { Strings().records.Free(string, sizeof(HostString)); }

// Whether `string` is live: the string found live last, else a look in the books. Inlined into
// the books' own check of a string. With lean books any string but NULL is taken for live.
inline bool IsLive(const HostString* string) {
  if (KeepsLeanBooks()) return string != nullptr;
  StringBook& book = Strings();
  if (string == book.lastFoundLive && string != nullptr) return true;
  if (!book.records.Holds(string)) return false;
  book.lastFoundLive = string;
  return true;
}

standin::MisuseBook& Misuses() {
  static auto* book = new standin::MisuseBook();
  return *book;
}

}  // namespace

HostString* NewStringRecord() { return static_cast<HostString*>(Strings().records.New(sizeof(HostString))); }

void AddLiveString(HostString* string) {
  string->serial = Strings().nextSerial++;
  ++Strings().liveCount;
}

// Gives back the storage block and keeps the record in quarantine, its storage word on a page
// that faults when read; frees the oldest records past the limit. With lean books the record is
// freed at once.
void RetireString(HostString* string) {
  --Strings().liveCount;
  if (Strings().lastFoundLive == string) Strings().lastFoundLive = nullptr;
  std::free(string->storage);
  string->storage = NoAccessPage();
  string->lockCount = 0;
  if (KeepsLeanBooks()) FreeRecord(string);
  else Strings().quarantine.Add(string);
}

bool IsLiveString(const HostString* string) { return IsLive(string); }

size_t LiveStringCount() { return Strings().liveCount; }

void SetStringQuarantineLimit(size_t strings) { Strings().quarantine.SetLimit(strings); }

bool CheckLiveString(const HostString* string, const char* caller) {
  if (IsLive(string)) return true;
  if (!string) return false;
  if (!Strings().quarantine.Holds(string)) {
    ReportStringMisuse(caller, string, "is not a live string");
    return false;
  }
  std::string what = "is not a live string: freed already (the " + std::to_string(string->serial) + ". made)";
  ReportStringMisuse(caller, string, what.c_str());
  return false;
}

void ReportStringMisuse(const char* caller, const void* address, const char* what) {
  Misuses().Report(caller, address, what);
}

size_t StringMisuseCount() { return Misuses().Count(); }

std::vector<std::string> StringMisuseReports() { return Misuses().Reports(); }

void ClearStringMisuseReports() { Misuses().Clear(); }

}  // namespace kzr::host
