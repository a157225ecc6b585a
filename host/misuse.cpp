// Storage of the host's misuse reports.
#include "misuse.h"

#include <standin/misuse_book.h>

#include <string>

namespace kzr::host {
namespace {

standin::MisuseBook& Book() {
  static auto* book = new standin::MisuseBook();  // never freed: reports may come from static destructors
  return *book;
}

}  // namespace

void ReportHostMisuse(const char* caller, const void* address, const char* what) { Book().Report(caller, address, what); }

bool RefusedNil(const void* given, const char* caller, const char* what) {
  if (given != nullptr) return false;
  ReportHostMisuse(caller, given, (std::string("is nil where it takes ") + what).c_str());
  return true;
}

size_t HostMisuseCount() { return Book().Count(); }

std::vector<std::string> HostMisuseReports() { return Book().Reports(); }

void ClearHostMisuseReports() { Book().Clear(); }

}  // namespace kzr::host
