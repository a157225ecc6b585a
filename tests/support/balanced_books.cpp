// The books of the host, the I/O Kit stand-in and the CF stand-in, read and compared, and the
// misuse books of the File Manager stand-in.
#include "support/balanced_books.h"

#include <CFStandIn.h>
#include <FileManagerStandIn.h>
#include <IOKitStandIn.h>

#include "misuse.h"
#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr {
namespace {

// The reports come in by value, so the returned list is complete before `clear` empties the books
// it was read from.
template <typename Clear>
std::vector<std::string> Take(std::vector<std::string> reports, Clear clear) {
  clear();
  return reports;
}

// Each line gets its own line break and indent in front, so the list starts below the message it
// is appended to; no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += "\n  " + line;
  return joined;
}

// Fails the test when `count` is not 0, listing the reports.
void ExpectNoMisuse(const char* who, size_t count, const std::vector<std::string>& reports) {
  EXPECT_EQ(count, 0u) << who << " reported misuse:" << Joined(reports);
}

}  // namespace

// The values are matched to the fields of `Books` by position, so their order here must follow the
// struct's. The casts to signed `long` let TearDown add and compare them without mixing
// signedness.
Books BalancedBooksTest::CurrentBooks() {
  return Books{static_cast<long>(host::LiveObjectCount()), static_cast<long>(host::LiveStringCount()),
               static_cast<long>(host::OutstandingStringDataCount()), static_cast<long>(iokit::OpenHandleCount()),
               static_cast<long>(cf::LiveObjectCount())};
}

// Misuse reports are cleared, but live counts are only noted: whatever is alive already becomes
// part of the baseline and is not held against this test. A fixture that overrides SetUp must call
// this one, or TearDown compares against a baseline of zeros.
void BalancedBooksTest::SetUp() {
  host::ClearHostMisuseReports();
  host::ClearStringMisuseReports();
  iokit::ClearMisuseReports();
  cf::ClearMisuseReports();
  fm::ClearMisuseReports();
  baseline_ = CurrentBooks();
  held_ = Books{};
}

// The comparison is exact in both directions: with 3 host objects at the start and 1 declared
// through StillHolds, 4 must be alive now, so declaring too much fails just as a leak does. The
// checks are EXPECTs, so one unbalanced book does not hide the others. A test that provokes misuse
// has to take its reports before this runs.
void BalancedBooksTest::TearDown() {
  Books now = CurrentBooks();
  EXPECT_EQ(now.hostObjects, baseline_.hostObjects + held_.hostObjects) << "host objects left locked";
  EXPECT_EQ(now.hostStrings, baseline_.hostStrings + held_.hostStrings) << "host strings left locked";
  EXPECT_EQ(now.hostStringData, baseline_.hostStringData + held_.hostStringData) << "string data not handed back";
  EXPECT_EQ(now.ioHandles, baseline_.ioHandles + held_.ioHandles) << "I/O Kit handles left open";
  EXPECT_EQ(now.cfObjects, baseline_.cfObjects + held_.cfObjects) << "CF objects left alive";
  ExpectNoMisuse("the host", host::HostMisuseCount(), host::HostMisuseReports());
  ExpectNoMisuse("the host's strings", host::StringMisuseCount(), host::StringMisuseReports());
  ExpectNoMisuse("the I/O Kit stand-in", iokit::MisuseCount(), iokit::MisuseReports());
  ExpectNoMisuse("the CF stand-in", cf::MisuseCount(), cf::MisuseReports());
  ExpectNoMisuse("the File Manager stand-in", fm::MisuseCount(), fm::MisuseReports());
}

void BalancedBooksTest::StillHolds(const Books& held) {
  held_.hostObjects += held.hostObjects;
  held_.hostStrings += held.hostStrings;
  held_.hostStringData += held.hostStringData;
  held_.ioHandles += held.ioHandles;
  held_.cfObjects += held.cfObjects;
}

std::vector<std::string> BalancedBooksTest::TakeHostMisuses() {
  return Take(host::HostMisuseReports(), host::ClearHostMisuseReports);
}

std::vector<std::string> BalancedBooksTest::TakeStringMisuses() {
  return Take(host::StringMisuseReports(), host::ClearStringMisuseReports);
}

std::vector<std::string> BalancedBooksTest::TakeIOKitMisuses() {
  return Take(iokit::MisuseReports(), iokit::ClearMisuseReports);
}

std::vector<std::string> BalancedBooksTest::TakeCFMisuses() { return Take(cf::MisuseReports(), cf::ClearMisuseReports); }

std::vector<std::string> BalancedBooksTest::TakeFileManagerMisuses() {
  return Take(fm::MisuseReports(), fm::ClearMisuseReports);
}

}  // namespace kzr
