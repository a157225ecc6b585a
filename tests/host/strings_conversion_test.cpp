// Conversions between every pair of the encodings the host knows, through "REALConvertString"
// and "PluginGetStringData" alike, on texts each encoding can or cannot spell; invalid text,
// unknown encodings and unreadable records convert to nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/refs.h"
#include "strings/host_string.h"
#include "strings/string_entries.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

using namespace std::string_literals;

// Source strings are made with a chosen tag, sent through both conversion entries by
// ConvertBothWays, and compared with spellings written out by hand, or with nullopt where the host
// must refuse. In kTexts a spelling serves both as a source and as the expected result for the
// other encodings, while the sources in kInvalidTexts must fail for every known target. MakeString
// sets the tag independently of the bytes, which is how malformed text is produced. The remaining
// tests cover unknown tags, forged lengths, long text and the zero byte after the text.
StringRef MakeString(const std::string& bytes, uint32_t encoding, bool zeroAfter = true) {
  return StringRef::Adopt(NewString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding, zeroAfter));
}

// The position in this list is the index into Text::spelling, so adding or reordering an encoding
// means changing each row of kTexts to match.
const uint32_t kKnownEncodings[] = {kEncodingMacRoman, kEncodingISOLatin1, kEncodingWindowsLatin1, kEncodingASCII,
                                    kEncodingUTF8,     kEncodingUTF16,     kEncodingUTF32,         kEncodingUnspecified};
constexpr size_t kKnownEncodingCount = sizeof(kKnownEncodings) / sizeof(kKnownEncodings[0]);

// One text as each known encoding spells it, in the order of kKnownEncodings; nullopt where the
// encoding cannot represent it.
struct Text {
  const char* name;
  // A row with too few entries still compiles, and the missing ones become nullopt, which the
  // tests read as "cannot be spelled".
  std::optional<std::string> spelling[kKnownEncodingCount];
};

// This differs from an empty string: ""s is a valid spelling of the empty text, while kNone
// expects a refusal.
const std::optional<std::string> kNone;

// The s suffix keeps embedded zero bytes that a plain literal would lose on conversion to a
// string. Wide units are little-endian: U+20AC is AC 20 in UTF-16. For U+1F600, subtracting
// 0x10000 leaves 0xF600; its upper ten bits give D83D and its lower ten DE00, stored as 3D D8 00
// DE. Unspecified text counts as ASCII only, hence kNone in the last column of the non-ASCII rows.
const Text kTexts[] = {
    {"empty", {""s, ""s, ""s, ""s, ""s, ""s, ""s, ""s}},
    {"ASCII",
     {"Hi!"s, "Hi!"s, "Hi!"s, "Hi!"s, "Hi!"s, "H\0i\0!\0"s, "H\0\0\0i\0\0\0!\0\0\0"s, "Hi!"s}},
    {"e acute", {"\x8E"s, "\xE9"s, "\xE9"s, kNone, "\xC3\xA9"s, "\xE9\0"s, "\xE9\0\0\0"s, kNone}},
    {"euro sign", {"\xDB"s, kNone, "\x80"s, kNone, "\xE2\x82\xAC"s, "\xAC\x20"s, "\xAC\x20\0\0"s, kNone}},
    {"grinning face emoji",
     {kNone, kNone, kNone, kNone, "\xF0\x9F\x98\x80"s, "\x3D\xD8\x00\xDE"s, "\x00\xF6\x01\x00"s, kNone}},
};

// What the host hands back for `source` converted into `encoding`: the text of the new string
// and the text of a string-data record, each nullopt when the host gave nothing.
struct Converted {
  std::optional<std::string> asString;
  std::optional<std::string> asData;
};

// The result holds copies only: the new string is unlocked and the record handed back before
// returning, so a caller has nothing to release whichever entry succeeded.
Converted ConvertBothWays(HostString* source, uint32_t encoding) {
  Converted converted;
  if (HostString* string = ConvertStringEntry(source, encoding)) {
    EXPECT_EQ(StringEncoding(string), encoding);
    // A count of 1 means the single UnlockString below is enough. It also rules out handing back
    // the source itself with an added lock when both encodings are the same.
    EXPECT_EQ(StringLockCount(string), 1);
    converted.asString = StringBytes(string);
    UnlockString(string);
  }
  // Zeroed first, so that the check in the failure branch can show that a refused conversion wrote
  // no address.
  StringDataRecord record{};
  if (GetStringDataEntry(source, encoding, &record)) {
    converted.asData = std::string(static_cast<const char*>(record.data), static_cast<size_t>(record.length));
    DisposeStringDataEntry(&record);
  } else {
    EXPECT_EQ(record.data, nullptr);
  }
  return converted;
}

class StringConversionTest : public BalancedBooksTest {};

TEST_F(StringConversionTest, EveryPairOfKnownEncodingsConvertsWhatTheTargetCanSpell) {
  for (const Text& text : kTexts) {
    for (size_t from = 0; from < kKnownEncodingCount; ++from) {
      if (!text.spelling[from]) continue;
      StringRef source = MakeString(*text.spelling[from], kKnownEncodings[from]);
      for (size_t to = 0; to < kKnownEncodingCount; ++to) {
        SCOPED_TRACE(std::string(text.name) + " from " + std::to_string(kKnownEncodings[from]) + " to " +
                     std::to_string(kKnownEncodings[to]));
        Converted converted = ConvertBothWays(source.get(), kKnownEncodings[to]);
        EXPECT_EQ(converted.asString, text.spelling[to]);
        EXPECT_EQ(converted.asData, text.spelling[to]);
      }
      // The source has now been converted into every known encoding, and none of those conversions
      // may have kept or dropped a lock on it.
      EXPECT_EQ(StringLockCount(source.get()), 1);
    }
  }
}

struct InvalidText {
  const char* name;
  std::string bytes;
  uint32_t encoding;
};

// The sequence C0 AF would decode to 2F, a slash that needs only one byte, and 00 00 11 00 is
// 0x110000, one past the last code point. The literal before the letter A is split because a hex
// escape would otherwise take the A as another digit.
const InvalidText kInvalidTexts[] = {
    {"UTF-8 byte 0xFF", "a\xFF"s, kEncodingUTF8},
    {"UTF-8 sequence cut off", "a\xC3"s, kEncodingUTF8},
    {"UTF-8 continuation byte alone", "\x80"s, kEncodingUTF8},
    {"UTF-8 overlong slash", "\xC0\xAF"s, kEncodingUTF8},
    {"UTF-8 encoded surrogate", "\xED\xA0\x80"s, kEncodingUTF8},
    {"UTF-16 high surrogate at the end", "A\0\x00\xD8"s, kEncodingUTF16},
    {"UTF-16 high surrogate before a letter", "\x00\xD8" "A\0"s, kEncodingUTF16},
    {"UTF-16 low surrogate alone", "\x00\xDC"s, kEncodingUTF16},
    {"UTF-16 odd byte count", "A\0B"s, kEncodingUTF16},
    {"UTF-32 surrogate value", "\x00\xD8\0\0"s, kEncodingUTF32},
    {"UTF-32 above U+10FFFF", "\0\0\x11\0"s, kEncodingUTF32},
    {"UTF-32 cut off", "A\0\0"s, kEncodingUTF32},
    {"ASCII with the top bit set", "a\x80"s, kEncodingASCII},
    {"Windows Latin 1 undefined byte", "\x81"s, kEncodingWindowsLatin1},
    {"unspecified, not ASCII", "caf\xE9"s, kEncodingUnspecified},
};

TEST_F(StringConversionTest, InvalidTextConvertsToNothing) {
  for (const InvalidText& invalid : kInvalidTexts) {
    StringRef source = MakeString(invalid.bytes, invalid.encoding);
    // The targets include the source's own encoding, so even a conversion that changes nothing
    // must validate the text instead of copying it.
    for (uint32_t to : kKnownEncodings) {
      SCOPED_TRACE(std::string(invalid.name) + " to " + std::to_string(to));
      Converted converted = ConvertBothWays(source.get(), to);
      EXPECT_EQ(converted.asString, std::nullopt);
      EXPECT_EQ(converted.asData, std::nullopt);
    }
  }
}

const uint32_t kUnknownEncodings[] = {0x0202, 0x10000100, 0x0C000101, 0x12345678, 0xFFFFFFFF};

TEST_F(StringConversionTest, AnEncodingTheHostDoesNotKnowConvertsNeitherWay) {
  StringRef ascii = MakeString("abc", kEncodingASCII);
  for (uint32_t unknown : kUnknownEncodings) {
    // The bytes are plain ASCII, so the tag is the only possible reason for a refusal.
    StringRef tagged = MakeString("abc", unknown);
    EXPECT_EQ(ConvertBothWays(ascii.get(), unknown).asString, std::nullopt) << unknown;
    EXPECT_EQ(ConvertBothWays(ascii.get(), unknown).asData, std::nullopt) << unknown;
    EXPECT_EQ(ConvertBothWays(tagged.get(), kEncodingUTF8).asString, std::nullopt) << unknown;
    EXPECT_EQ(ConvertBothWays(tagged.get(), kEncodingUTF8).asData, std::nullopt) << unknown;
  }
}

TEST_F(StringConversionTest, AForgedLengthConvertsToNothing) {
  // The text has 3 bytes, which makes 4 the smallest length that runs past its end.
  for (int32_t forged : {-1, -100, 4, INT32_MAX}) {
    StringRef source = MakeString("abc", kEncodingUTF8);
    ForgeStringLength(source.get(), forged);
    Converted converted = ConvertBothWays(source.get(), kEncodingUTF16);
    EXPECT_EQ(converted.asString, std::nullopt) << forged;
    EXPECT_EQ(converted.asData, std::nullopt) << forged;
  }
}

TEST_F(StringConversionTest, ALongTextConvertsWhole) {
  std::string latin1;
  std::string utf32;
  for (int i = 0; i < 5000; ++i) {
    // The literals are split because \xE9a would be read as one hex escape. After 5000 rounds the
    // source has 10000 bytes and the expected UTF-32 has 40000.
    latin1 += "\xE9" "a";
    utf32 += "\xE9\0\0\0" "a\0\0\0"s;
  }
  StringRef source = MakeString(latin1, kEncodingISOLatin1);
  Converted converted = ConvertBothWays(source.get(), kEncodingUTF32);
  EXPECT_EQ(converted.asString, utf32);
  EXPECT_EQ(converted.asData, utf32);
}

TEST_F(StringConversionTest, ConvertedTextIsFollowedByAZeroByteExactlyWhenTheSourceWas) {
  for (bool zeroAfter : {true, false}) {
    StringRef source = MakeString("\xE9t\xE9", kEncodingISOLatin1, zeroAfter);
    StringRef converted = StringRef::Adopt(ConvertStringEntry(source.get(), kEncodingUTF8));
    ASSERT_TRUE(converted);
    EXPECT_EQ(StringBytes(converted.get()), "\xC3\xA9t\xC3\xA9");
    const char* block = *reinterpret_cast<char* const*>(reinterpret_cast<const char*>(converted.get()) + 4);
    // In UTF-8 each accented letter takes two bytes and the t one, so the text is 5 bytes long, in
    // block[1] to block[5], and block[6] follows it.
    EXPECT_EQ(block[1 + 5] == '\0', zeroAfter);
    StringDataRecord record{};
    ASSERT_EQ(GetStringDataEntry(source.get(), kEncodingUTF8, &record), 1);
    EXPECT_EQ(static_cast<const char*>(record.data)[record.length] == '\0', zeroAfter);
    DisposeStringDataEntry(&record);
  }
}

}  // namespace
}  // namespace kzr::host
