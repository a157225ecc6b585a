// The set of live string records and the misuse reports. Membership is checked before any
// record is read, so a garbage pointer is reported, never dereferenced.
#include <cstdio>
#include <unordered_set>
#include <vector>

#include "host_string.h"
#include "string_books.h"

namespace kzr::host {
namespace {

constexpr size_t kKeptReports = 1000;

std::unordered_set<const HostString*>& LiveStrings() {
  static auto* live = new std::unordered_set<const HostString*>();
  return *live;
}

struct MisuseBook {
  size_t count = 0;
  std::vector<std::string> reports;
};

MisuseBook& Misuses() {
  static auto* book = new MisuseBook();
  return *book;
}

}  // namespace

void AddLiveString(HostString* string) { LiveStrings().insert(string); }

void RemoveLiveString(HostString* string) { LiveStrings().erase(string); }

bool IsLiveString(const HostString* string) { return string && LiveStrings().count(string) != 0; }

size_t LiveStringCount() { return LiveStrings().size(); }

bool CheckLiveString(const HostString* string, const char* caller) {
  if (IsLiveString(string)) return true;
  if (string) ReportStringMisuse(caller, string, "is not a live string");
  return false;
}

void ReportStringMisuse(const char* caller, const void* address, const char* what) {
  MisuseBook& book = Misuses();
  ++book.count;
  if (book.reports.size() >= kKeptReports) return;
  char line[160];
  std::snprintf(line, sizeof line, "%s: %p %s", caller, address, what);
  book.reports.emplace_back(line);
}

size_t StringMisuseCount() { return Misuses().count; }

std::vector<std::string> StringMisuseReports() { return Misuses().reports; }

void ClearStringMisuseReports() {
  Misuses().count = 0;
  Misuses().reports.clear();
}

}  // namespace kzr::host
