// The misuse reports and the control calls over them.
#include "misuse_book.h"

#include <FileManagerStandIn.h>
#include <standin/misuse_book.h>
#include <standin/poison.h>

namespace kzr::fm {
namespace {

standin::MisuseBook& Book() {
  static auto* book = new standin::MisuseBook();  // never freed: calls may come during exit
  return *book;
}

}  // namespace

bool RefusedPoison(const FSRef* ref, const char* call) {
  if (!standin::IsPoison(ref, sizeof *ref)) return false;
  Book().Report(call, ref, "is an FSRef of the poison a failed call left in its output");
  return true;
}

size_t MisuseCount() { return Book().Count(); }
std::vector<std::string> MisuseReports() { return Book().Reports(); }
void ClearMisuseReports() { Book().Clear(); }

}  // namespace kzr::fm
