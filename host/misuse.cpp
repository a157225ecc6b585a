// Storage of the host's misuse reports.
#include "misuse.h"

#include <cstdio>

namespace kzr::host {
namespace {

constexpr size_t kKeptReports = 1000;

struct MisuseBook {
  size_t count = 0;
  std::vector<std::string> reports;
};

MisuseBook& Book() {
  static auto* book = new MisuseBook();  // never freed: reports may come from static destructors
  return *book;
}

}  // namespace

void ReportHostMisuse(const char* caller, const void* address, const char* what) {
  MisuseBook& book = Book();
  ++book.count;
  if (book.reports.size() >= kKeptReports) return;
  char line[256];
  std::snprintf(line, sizeof line, "%s: %p %s", caller ? caller : "?", address, what ? what : "");
  book.reports.emplace_back(line);
}

bool RefusedNil(const void* given, const char* caller, const char* what) {
  if (given != nullptr) return false;
  ReportHostMisuse(caller, given, (std::string("is nil where it takes ") + what).c_str());
  return true;
}

size_t HostMisuseCount() { return Book().count; }

std::vector<std::string> HostMisuseReports() { return Book().reports; }

void ClearHostMisuseReports() {
  Book().count = 0;
  Book().reports.clear();
}

}  // namespace kzr::host
