// String-data records: "PluginGetStringData" puts the converted text's address and length in
// words 0 and 1 of a 20-byte record and counts it outstanding until "PluginDisposeStringData"
// takes it back; handing back twice, refilling, or changing a record is a misuse, not a crash.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/refs.h"
#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {


// Most tests here fill a record from the shared Latin-1 string, hand it back in or out of turn,
// and watch the outstanding count and the misuse reports. In UTF-8 the 4 source bytes become 5, so
// the converted text cannot be mistaken for the original. A successful fill needs one matching
// return, and a test that provokes a report must also take it with TakeOnlyMisuse, or the books do
// not balance at the end.
class StringDataTest : public BalancedBooksTest {
 protected:
  StringRef latin1_ = StringRef::Adopt(NewString("caf\xE9", 4, kEncodingISOLatin1));

  // The one misuse report so far, cleared so that the books balance at the end of the test.
  std::string TakeOnlyMisuse() {
    std::vector<std::string> reports = TakeStringMisuses();
    EXPECT_EQ(reports.size(), 1u);
    // EXPECT_EQ records a failure and carries on, so an empty list has to be handled here before
    // indexing.
    return reports.empty() ? std::string() : reports[0];
  }
};

TEST_F(StringDataTest, TheRecordHoldsTheConvertedTextUntilHandedBack) {
  // Five 32-bit words cover the 20-byte record. Reading them as plain words checks where the
  // address and length lie, independently of the struct's field names.
  uint32_t record[5] = {0, 0, 0, 0, 0};
  auto* asRecord = reinterpret_cast<StringDataRecord*>(record);
  ASSERT_EQ(GetStringDataEntry(latin1_.get(), kEncodingUTF8, asRecord), 1);
  EXPECT_EQ(OutstandingStringDataCount(), 1u);
  const char* text = reinterpret_cast<const char*>(uintptr_t{record[0]});
  ASSERT_EQ(record[1], 5u);
  EXPECT_EQ(std::memcmp(text, "caf\xC3\xA9", 5), 0);
  EXPECT_EQ(StringBytes(latin1_.get()), "caf\xE9");
  DisposeStringDataEntry(asRecord);
  EXPECT_EQ(OutstandingStringDataCount(), 0u);
}

TEST_F(StringDataTest, TheRecordOutlivesTheStringItWasTakenFrom) {
  HostString* string = NewString("abc", 3, kEncodingASCII);
  StringDataRecord record{};
  ASSERT_EQ(GetStringDataEntry(string, kEncodingUTF16, &record), 1);
  // This gives up the string's only lock before the record is read, so the text has to belong to
  // the record.
  UnlockString(string);
  EXPECT_EQ(std::string(static_cast<const char*>(record.data), 6), std::string("a\0b\0c\0", 6));
  DisposeStringDataEntry(&record);
}

TEST_F(StringDataTest, ATextThatDoesNotConvertLeavesTheRecordUntouched) {
  // Distinctive values make any write to the record visible; the address is only compared, not
  // read through.
  StringDataRecord record{reinterpret_cast<const void*>(uintptr_t{0x1234}), 77, {1, 2, 3}};
  EXPECT_EQ(GetStringDataEntry(latin1_.get(), kEncodingASCII, &record), 0);
  EXPECT_EQ(record.data, reinterpret_cast<const void*>(uintptr_t{0x1234}));
  EXPECT_EQ(record.length, 77);
  EXPECT_EQ(OutstandingStringDataCount(), 0u);
  // A null record makes the fill return 0, and handing back null does nothing; neither counts as a
  // misuse.
  EXPECT_EQ(GetStringDataEntry(latin1_.get(), kEncodingUTF8, nullptr), 0);
  DisposeStringDataEntry(nullptr);
  EXPECT_EQ(StringMisuseCount(), 0u);
}

TEST_F(StringDataTest, HandingBackTwiceIsReportedAndFreesOnce) {
  StringDataRecord record{};
  ASSERT_EQ(GetStringDataEntry(latin1_.get(), kEncodingUTF8, &record), 1);
  DisposeStringDataEntry(&record);
  DisposeStringDataEntry(&record);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(TakeOnlyMisuse().rfind("PluginDisposeStringData: ", 0), 0u);
  EXPECT_EQ(OutstandingStringDataCount(), 0u);
}

TEST_F(StringDataTest, HandingBackARecordNeverFilledIsReported) {
  StringDataRecord record{reinterpret_cast<const void*>(uintptr_t{0x1234}), 3, {0, 0, 0}};
  DisposeStringDataEntry(&record);
  EXPECT_NE(TakeOnlyMisuse().find("is not an outstanding string-data record"), std::string::npos);
  EXPECT_EQ(record.length, 3);
}

TEST_F(StringDataTest, RefillingAnOutstandingRecordIsReportedAndKeepsTheFirstText) {
  StringDataRecord record{};
  ASSERT_EQ(GetStringDataEntry(latin1_.get(), kEncodingUTF8, &record), 1);
  // The copy is what the record must still equal after the refused refill. Had the refill gone
  // through, the length would be 16, four UTF-32 units, instead of 5.
  const StringDataRecord first = record;
  EXPECT_EQ(GetStringDataEntry(latin1_.get(), kEncodingUTF32, &record), 0);
  EXPECT_NE(TakeOnlyMisuse().find("not handed back yet"), std::string::npos);
  EXPECT_EQ(record.data, first.data);
  EXPECT_EQ(record.length, first.length);
  EXPECT_EQ(OutstandingStringDataCount(), 1u);
  DisposeStringDataEntry(&record);
}

TEST_F(StringDataTest, ARecordChangedBeforeItsReturnIsReportedAndStillFreed) {
  StringDataRecord record{};
  ASSERT_EQ(GetStringDataEntry(latin1_.get(), kEncodingUTF8, &record), 1);
  // The length goes from 5 to 1 while the address stays. That is enough for a report, yet the
  // outstanding count must still fall to 0.
  record.length = 1;
  DisposeStringDataEntry(&record);
  EXPECT_NE(TakeOnlyMisuse().find("changed since it was filled"), std::string::npos);
  EXPECT_EQ(OutstandingStringDataCount(), 0u);
}

}  // namespace
}  // namespace kzr::host
