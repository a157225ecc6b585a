// Lock counting of host strings: one lock at creation, freed at the last unlock into a
// quarantine, NULL ignored, and anything that is not a live string reported as a misuse instead
// of touched.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "no_access_page.h"
#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Makes strings with NewString, locks and unlocks them through host functions and entries alike,
// and reads the outcome from the lock count, the live count and the list of misuse reports. Both
// ways of locking work on the same count. Taking the reports also empties the list, so a test sees
// just those made since it last took them.
class StringLockTest : public BalancedBooksTest {};

// The count goes from 1 at creation to 3 after two locks, back to 1 after two unlocks, and the
// third unlock frees the string. Host calls and entries are mixed so that they must share one
// count.
TEST_F(StringLockTest, AStringLivesUntilItsLastUnlock) {
  const size_t liveBefore = LiveStringCount();
  HostString* string = NewString("abc", 3, kEncodingASCII);
  EXPECT_EQ(StringLockCount(string), 1);
  EXPECT_EQ(LiveStringCount(), liveBefore + 1);
  LockString(string);
  LockStringEntry(string);
  EXPECT_EQ(StringLockCount(string), 3);
  UnlockStringEntry(string);
  UnlockString(string);
  EXPECT_TRUE(IsLiveString(string));
  EXPECT_EQ(StringBytes(string), "abc");
  UnlockString(string);
  EXPECT_FALSE(IsLiveString(string));
  EXPECT_EQ(LiveStringCount(), liveBefore);
}

// Locks, unlocks and the conversion take NULL (plug-ins hand the conversion a build's result
// unchecked); the encoding and data entries do not, and report it.
TEST_F(StringLockTest, NullIsIgnoredByLocksAndTheConversionAndReportedByTheRest) {
  LockString(nullptr);
  UnlockString(nullptr);
  LockStringEntry(nullptr);
  UnlockStringEntry(nullptr);
  EXPECT_EQ(ConvertStringEntry(nullptr, kEncodingUTF8), nullptr);
  EXPECT_TRUE(TakeHostMisuses().empty());
  SetStringEncodingEntry(nullptr, kEncodingUTF8);
  EXPECT_EQ(GetStringEncodingEntry(nullptr), 0u);
  StringDataRecord record{};
  EXPECT_EQ(GetStringDataEntry(nullptr, kEncodingUTF8, &record), 0);
  EXPECT_EQ(StringMisuseCount(), 0u);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"REALSetStringEncoding: (nil) is nil where it takes a host string",
                                                        "REALGetStringEncoding: (nil) is nil where it takes a host string",
                                                        "PluginGetStringData: (nil) is nil where it takes a host string"}));
}

// The call's name is also the prefix its report must carry, so a host function and the entry
// beside it are told apart.
struct MisuseCase {
  const char* call;
  void (*use)(HostString* notAString);
};

const MisuseCase kMisuseCases[] = {
    {"LockString", [](HostString* s) { LockString(s); }},
    {"UnlockString", [](HostString* s) { UnlockString(s); }},
    {"REALLockString", [](HostString* s) { LockStringEntry(s); }},
    {"REALUnlockString", [](HostString* s) { UnlockStringEntry(s); }},
    {"REALSetStringEncoding", [](HostString* s) { SetStringEncodingEntry(s, kEncodingUTF8); }},
    {"REALGetStringEncoding", [](HostString* s) { EXPECT_EQ(GetStringEncodingEntry(s), 0u); }},
    {"REALConvertString", [](HostString* s) { EXPECT_EQ(ConvertStringEntry(s, kEncodingUTF8), nullptr); }},
    {"PluginGetStringData",
     [](HostString* s) {
       StringDataRecord record{};
       EXPECT_EQ(GetStringDataEntry(s, kEncodingUTF8, &record), 0);
       EXPECT_EQ(record.data, nullptr);
     }},
};

// Tries four bad pointers with each of the eight calls, 32 uses in all: a freed string, plain data
// on the stack, an address with nothing mapped, and a place inside a live string.
TEST_F(StringLockTest, SomethingThatIsNotALiveStringIsReportedAndLeftAlone) {
  HostString* freed = NewString("gone", 4, kEncodingASCII);
  UnlockString(freed);
  uint32_t garbage[8] = {0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0, 0, 0};
  // Reading through this address would normally crash, so a report here shows that the pointer is
  // judged without being followed.
  auto* unmapped = reinterpret_cast<HostString*>(uintptr_t{0x10});
  HostString* live = NewString("here", 4, kEncodingASCII);
  // This lies within a live string's memory, so only a match on its exact start can turn it down.
  auto* insideALiveOne = reinterpret_cast<HostString*>(reinterpret_cast<char*>(live) + 16);
  for (HostString* notAString : {freed, reinterpret_cast<HostString*>(garbage), unmapped, insideALiveOne}) {
    for (const MisuseCase& misuse : kMisuseCases) {
      misuse.use(notAString);
      // Taken after each call, so a size of 1 means that this one call reported once, neither
      // silently nor twice.
      std::vector<std::string> reports = TakeStringMisuses();
      ASSERT_EQ(reports.size(), 1u) << misuse.call;
      // A result of 0 from rfind with position 0 means the report begins with the call's name.
      EXPECT_EQ(reports[0].rfind(std::string(misuse.call) + ": ", 0), 0u) << reports[0];
      EXPECT_NE(reports[0].find("is not a live string"), std::string::npos) << reports[0];
    }
  }
  EXPECT_EQ(garbage[0], 0xDEADBEEF);
  EXPECT_EQ(StringLockCount(live), 1);
  UnlockString(live);
}

// A late unlock of a freed string must not land on a string made after it.
TEST_F(StringLockTest, AFreedStringStaysOutOfReuseAndItsLateUseIsReportedAsSuch) {
  HostString* freed = NewString("gone", 4, kEncodingASCII);
  UnlockString(freed);
  HostString* next = NewString("next", 4, kEncodingASCII);
  // Were the memory reused at once, both names would point to one string and the late calls below
  // would change the new string's count.
  EXPECT_NE(next, freed);
  UnlockStringEntry(freed);
  LockStringEntry(freed);
  EXPECT_EQ(StringLockCount(next), 1);
  std::vector<std::string> reports = TakeStringMisuses();
  ASSERT_EQ(reports.size(), 2u);
  for (const std::string& report : reports) EXPECT_NE(report.find("freed already"), std::string::npos) << report;
  EXPECT_EQ(*reinterpret_cast<char* const*>(reinterpret_cast<char*>(freed) + 4), NoAccessPage())
      << "the storage word of a freed string faults when followed";
  UnlockString(next);
}

// Two freed strings and a limit of 1 leave only the newer one remembered. Both late unlocks are
// reported, but only the newer is still known as freed.
TEST_F(StringLockTest, ALoweredQuarantineFreesTheOldestFreedStrings) {
  HostString* older = NewString("older", 5, kEncodingASCII);
  HostString* newer = NewString("newer", 5, kEncodingASCII);
  UnlockString(older);
  UnlockString(newer);
  // The lower limit takes effect at once: no further string is freed before the late unlocks.
  SetStringQuarantineLimit(1);
  UnlockString(older);
  UnlockString(newer);
  // Raised again before the ASSERT below, which could leave the test early and keep the limit at 1
  // for later tests.
  SetStringQuarantineLimit(100000);
  std::vector<std::string> reports = TakeStringMisuses();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].find("freed already"), std::string::npos) << "no longer known: " << reports[0];
  EXPECT_NE(reports[1].find("freed already"), std::string::npos) << reports[1];
}

// The first unlock takes the count from 1 to 0 and frees the string, so only the second is a
// misuse.
TEST_F(StringLockTest, AnUnlockTooManyIsReportedOnce) {
  HostString* string = NewString("abc", 3, kEncodingASCII);
  UnlockStringEntry(string);
  UnlockStringEntry(string);
  std::vector<std::string> reports = TakeStringMisuses();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("REALUnlockString: ", 0), 0u);
}

}  // namespace
}  // namespace kzr::host
