// The host string record as a plug-in reads it through raw memory: the storage block at byte 4
// with the text from its second byte, the signed length at byte 12, the encoding at byte 16,
// and the byte after the text zero or not as the string was made.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "api/refs.h"
#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {


// Builds strings with NewString and reads their records back at fixed byte offsets, so a change of
// layout fails here even if the host's own accessors still agree. StringRef adopts the creation
// lock and gives it back at the end of the scope. The length comes from strlen, so a text made
// here cannot hold a zero byte. WordAt copies a field out of the record, and TextInRecord follows
// the storage pointer to the text.
StringRef MakeString(const char* text, uint32_t encoding, bool zeroAfter) {
  return StringRef::Adopt(NewString(text, static_cast<int32_t>(std::strlen(text)), encoding, zeroAfter));
}

// Copies the bytes instead of casting the pointer, since the record is not an object of type Word
// and the offset need not suit its alignment.
template <typename Word>
Word WordAt(const HostString* string, size_t offset) {
  Word word;
  std::memcpy(&word, reinterpret_cast<const char*>(string) + offset, sizeof word);
  return word;
}

const char* TextInRecord(const HostString* string) { return WordAt<const char*>(string, 4) + 1; }

class StringRecordTest : public BalancedBooksTest {};

TEST_F(StringRecordTest, FieldsSitAtTheirByteOffsets) {
  StringRef string = MakeString("IOService", kEncodingASCII, true);
  ASSERT_TRUE(string);
  EXPECT_EQ(WordAt<int32_t>(string.get(), 12), 9);
  // The number is written out, not taken from the constant, so a changed constant fails as well.
  EXPECT_EQ(WordAt<uint32_t>(string.get(), 16), 0x0600u);
  EXPECT_EQ(std::memcmp(TextInRecord(string.get()), "IOService", 9), 0);
}

TEST_F(StringRecordTest, TheTextStartsAtTheSecondByteOfTheBlock) {
  StringRef string = MakeString("x", kEncodingUTF8, true);
  const char* block = WordAt<const char*>(string.get(), 4);
  EXPECT_NE(block[0], 'x');
  EXPECT_EQ(block[1], 'x');
}

struct ByteAfterCase {
  bool zeroAfter;
  bool expectZero;
};

class ByteAfterTextTest : public BalancedBooksTest, public testing::WithParamInterface<ByteAfterCase> {};

// For the two-byte text the byte looked at is index 2 of the text, which is byte 3 of the block.
// StringBytes must give the same text either way, so it cannot depend on a closing zero.
TEST_P(ByteAfterTextTest, FollowsTheChoiceMadeAtCreation) {
  for (const char* text : {"", "abc", "\xC3\xA9"}) {
    StringRef string = MakeString(text, kEncodingUTF8, GetParam().zeroAfter);
    EXPECT_EQ(TextInRecord(string.get())[std::strlen(text)] == '\0', GetParam().expectZero) << text;
    EXPECT_EQ(StringBytes(string.get()), text);
  }
}

INSTANTIATE_TEST_SUITE_P(ZeroOrNot, ByteAfterTextTest,
                         testing::Values(ByteAfterCase{true, true}, ByteAfterCase{false, false}));

TEST_F(StringRecordTest, ATagChangeShowsAtByteSixteen) {
  StringRef string = MakeString("abc", kEncodingMacRoman, true);
  SetStringEncodingEntry(string.get(), kEncodingUTF8);
  EXPECT_EQ(WordAt<uint32_t>(string.get(), 16), kEncodingUTF8);
  EXPECT_EQ(StringEncoding(string.get()), kEncodingUTF8);
}

TEST_F(StringRecordTest, AForgedLengthIsWhatAReaderSeesButTheHostReadsNoText) {
  // A length of 4 is just one more than the three bytes stored; the others are negative or
  // extreme. Each string is also released with its forged length still in place.
  for (int32_t forged : {-1, INT32_MIN, 4, INT32_MAX}) {
    StringRef string = MakeString("abc", kEncodingUTF8, false);
    ForgeStringLength(string.get(), forged);
    EXPECT_EQ(WordAt<int32_t>(string.get(), 12), forged);
    EXPECT_EQ(StringBytes(string.get()), "") << forged;
  }
}

}  // namespace
}  // namespace kzr::host
