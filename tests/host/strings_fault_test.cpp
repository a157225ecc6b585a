// Armed faults on the string entry points: each entry counts its call, and a faulted call gives
// its neutral result (NULL, 0, false) and leaves every string and string-data record as it was.
#include <cstdint>

#include <gtest/gtest.h>

#include "entries/entry_books.h"
#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// Drives each string entry through one armed fault. A row of the table names the entry and holds a
// lambda that makes the call and checks what it returns. The test arms the fault by that name,
// runs the lambda and compares the books with the figures noted before. One string serves all the
// rows, so a call that changed it would show at once in the checks that close the pass.
struct FaultCase {
  const char* entry;
  void (*callFaulted)(HostString* string);  // calls the entry once and checks that nothing happened
};

// The names must be those the entries count under, since arming and counting go by them. Rows that
// check nothing themselves, such as REALLockString, rely on the loop's checks of the string.
const FaultCase kFaultCases[] = {
    {"REALBuildString", [](HostString*) { EXPECT_EQ(BuildStringEntry("abc", 3), nullptr); }},
    {"REALBuildStringWithEncoding",
     [](HostString*) { EXPECT_EQ(BuildStringWithEncodingEntry("abc", 3, kEncodingASCII), nullptr); }},
    {"REALSetStringEncoding", [](HostString* s) { SetStringEncodingEntry(s, kEncodingISOLatin1); }},
    {"REALGetStringEncoding", [](HostString* s) { EXPECT_EQ(GetStringEncodingEntry(s), 0u); }},
    {"REALConvertString", [](HostString* s) { EXPECT_EQ(ConvertStringEntry(s, kEncodingUTF16), nullptr); }},
    {"PluginGetStringData",
     [](HostString* s) {
       StringDataRecord record{};
       EXPECT_EQ(GetStringDataEntry(s, kEncodingUTF16, &record), 0);
       EXPECT_EQ(record.data, nullptr);
     }},
    {"PluginDisposeStringData",
     [](HostString* s) {
       // Only disposal is armed here, so the record is first filled by a real call.
       StringDataRecord record{};
       ASSERT_EQ(GetStringDataEntry(s, kEncodingUTF16, &record), 1);
       DisposeStringDataEntry(&record);  // the armed call
       // The faulted disposal leaves the record outstanding. The fault is then spent, so the
       // second call really disposes of it and the loop finds 0 outstanding.
       EXPECT_EQ(OutstandingStringDataCount(), 1u);
       DisposeStringDataEntry(&record);
     }},
    {"REALLockString", [](HostString* s) { LockStringEntry(s); }},
    {"REALUnlockString", [](HostString* s) { UnlockStringEntry(s); }},
};

class StringFaultTest : public BalancedBooksTest {};

TEST_F(StringFaultTest, AFaultedEntryGivesItsNeutralResultAndChangesNothing) {
  HostString* string = NewString("\xC3\xA9", 2, kEncodingUTF8);
  for (const FaultCase& fault : kFaultCases) {
    SCOPED_TRACE(fault.entry);
    const int callsBefore = EntryCallCount(fault.entry);
    const int injectedBefore = InjectedEntryFaultCount();
    const size_t liveBefore = LiveStringCount();
    FailEntryCall(fault.entry, 1);
    fault.callFaulted(string);
    // At least one more, not exactly one, because the disposal row calls its entry twice. The
    // count of injected faults still rises by just 1.
    EXPECT_GE(EntryCallCount(fault.entry), callsBefore + 1);
    EXPECT_EQ(InjectedEntryFaultCount(), injectedBefore + 1);
    EXPECT_EQ(LiveStringCount(), liveBefore);
    // A lock that got through would make this 2, and an unlock would have freed the string.
    EXPECT_EQ(StringLockCount(string), 1);
    EXPECT_EQ(StringEncoding(string), kEncodingUTF8);
    EXPECT_EQ(StringBytes(string), "\xC3\xA9");
    EXPECT_EQ(OutstandingStringDataCount(), 0u);
  }
  UnlockString(string);
}

}  // namespace
}  // namespace kzr::host
