// plist_differential_fuzz: each input that starts like a binary property list is read by the
// snapshot reader and by libplist's plist_from_bin; the two must agree (both refuse it, or both
// read the same values) but for the differences where the reader follows the format, which
// tests/snapshot/plist_differential.h lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plist_differential.h"
#include "support/fuzz_books.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.substr(0, 8) != "bplist00") return 0;
  const kzr::snapshot_test::PlistComparison comparison = kzr::snapshot_test::CompareWithLibplist(bytes);
  if (!comparison.agree) kzr::fuzz::FailInput("the reader and libplist disagree: " + comparison.account, "compared with libplist");
  return 0;
}
