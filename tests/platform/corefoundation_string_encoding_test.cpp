// CFString and text encodings: bytes in each supported encoding become the right UTF-16 text and
// come back byte for byte; invalid text gives no string; byte-order marks; and the bounds of
// CFStringGetCString's buffer.
#include <cstring>
#include <vector>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

std::vector<UniChar> CharactersOf(CFStringRef string) {
  // The length is in UTF-16 units, so a character outside the basic plane takes two places. The
  // vector must have its full size first, because CFStringGetCharacters writes into it without
  // knowing how much room there is.
  std::vector<UniChar> characters(static_cast<size_t>(CFStringGetLength(string)));
  CFStringGetCharacters(string, CFRangeMake(0, static_cast<CFIndex>(characters.size())), characters.data());
  return characters;
}

// `external` says the bytes come from outside the program. It matters for UTF-16 without a
// byte-order mark, which is then read as big endian instead of in host order.
Owned<CFStringRef> FromBytes(const std::vector<UInt8>& bytes, CFStringEncoding encoding, bool external = false) {
  return Owned<CFStringRef>(
      CFStringCreateWithBytes(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()), encoding, external));
}

struct EncodedText {
  const char* name;
  CFStringEncoding encoding;
  std::vector<UInt8> bytes;
  // The expected text in UTF-16 units, with surrogate pairs written out as two entries.
  std::vector<UniChar> characters;
  size_t zeroUnit;  // bytes of the terminating zero that CFStringGetCString writes
};

// Host order is little endian here, so the bytes 41 00 are the unit 0x0041. The UTF-32 row shows a
// pair: the bytes 1E D1 01 00 are 0x1D11E; less 0x10000 that is 0xD11E, whose upper bits 0x34 give
// 0xD834 and whose lower ten bits 0x11E give 0xDD1E.
const EncodedText kEncodedTexts[] = {
    {"ASCII", kCFStringEncodingASCII, {'H', 'i', 0x7F}, {'H', 'i', 0x7F}, 1},
    {"UTF8 of two, three and four bytes",
     kCFStringEncodingUTF8,
     {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9D, 0x84, 0x9E},
     {0x00E9, 0x20AC, 0xD834, 0xDD1E},
     1},
    {"Mac Roman", kCFStringEncodingMacRoman, {'a', 0x8E, 0xDB, 0xF0, 0xCA}, {'a', 0x00E9, 0x20AC, 0xF8FF, 0x00A0}, 1},
    {"ISO Latin 1", kCFStringEncodingISOLatin1, {0xE9, 0x80, 0xFF}, {0x00E9, 0x0080, 0x00FF}, 1},
    {"Windows Latin 1", kCFStringEncodingWindowsLatin1, {0x80, 0xE9, 0x9F}, {0x20AC, 0x00E9, 0x0178}, 1},
    {"UTF16 in host order", kCFStringEncodingUTF16, {0x41, 0x00, 0x34, 0xD8, 0x1E, 0xDD}, {0x41, 0xD834, 0xDD1E}, 2},
    {"UTF16 big endian", kCFStringEncodingUTF16BE, {0x00, 0x41, 0x20, 0xAC}, {0x41, 0x20AC}, 2},
    {"UTF16 little endian", kCFStringEncodingUTF16LE, {0x41, 0x00, 0xAC, 0x20}, {0x41, 0x20AC}, 2},
    {"UTF32 in host order", kCFStringEncodingUTF32, {0x1E, 0xD1, 0x01, 0x00, 0x41, 0, 0, 0}, {0xD834, 0xDD1E, 0x41}, 4},
    {"UTF32 big endian", kCFStringEncodingUTF32BE, {0, 0, 0x20, 0xAC}, {0x20AC}, 4},
    {"UTF32 little endian", kCFStringEncodingUTF32LE, {0xAC, 0x20, 0, 0}, {0x20AC}, 4},
};

class EncodingRoundTripTest : public CFTest, public ::testing::WithParamInterface<EncodedText> {};

TEST_P(EncodingRoundTripTest, DecodesToUTF16AndEncodesBackByteForByte) {
  const EncodedText& text = GetParam();
  Owned<CFStringRef> string = FromBytes(text.bytes, text.encoding);
  ASSERT_TRUE(string);
  EXPECT_EQ(CharactersOf(string.get()), text.characters);

  // Exactly as large as the text and its zero need. The filler is not zero, so a terminator that
  // was left out or written in part shows up in the comparison.
  std::vector<char> buffer(text.bytes.size() + text.zeroUnit, '\x55');
  ASSERT_TRUE(CFStringGetCString(string.get(), buffer.data(), static_cast<CFIndex>(buffer.size()), text.encoding));
  std::vector<char> expected(text.bytes.begin(), text.bytes.end());
  // Growing the vector appends zeros, which is the terminator in the encoding's full width: one,
  // two or four bytes.
  expected.resize(buffer.size(), '\0');
  EXPECT_EQ(buffer, expected);
  // One byte less must fail even when most of a wide zero would still fit. The UTF-32 big endian
  // row has 4 bytes of text and 4 of zero, so 8 will do and 7 will not.
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer.data(), static_cast<CFIndex>(buffer.size() - 1), text.encoding))
      << "no room for the whole terminating zero";
}

INSTANTIATE_TEST_SUITE_P(EveryEncoding, EncodingRoundTripTest, ::testing::ValuesIn(kEncodedTexts), NamedCase());

struct InvalidText {
  const char* name;
  CFStringEncoding encoding;
  std::vector<UInt8> bytes;
  // False for the UTF-16 and UTF-32 rows: a std::string ends in a single zero byte, so a search
  // for a zero of two or four bytes would run past its end.
  bool asCStringToo;  // the bytes, zero-terminated, are as invalid as a C string
};

// Besides broken sequences there are well-formed ones that must still be refused: overlong forms,
// encoded surrogates and values above U+10FFFF. Accepting them would give one text several
// spellings, or text that cannot be written back. Unknown encodings fail even for the plain letter
// 'a'.
const InvalidText kInvalidTexts[] = {
    {"ASCII above 7 bits", kCFStringEncodingASCII, {'a', 0x80}, true},
    {"UTF8 lone continuation byte", kCFStringEncodingUTF8, {'a', 0x80}, true},
    {"UTF8 overlong two bytes", kCFStringEncodingUTF8, {0xC0, 0xAF}, true},
    {"UTF8 overlong three bytes", kCFStringEncodingUTF8, {0xE0, 0x80, 0xAF}, true},
    {"UTF8 encoded surrogate", kCFStringEncodingUTF8, {0xED, 0xA0, 0x80}, true},
    {"UTF8 beyond U 10FFFF", kCFStringEncodingUTF8, {0xF4, 0x90, 0x80, 0x80}, true},
    {"UTF8 cut short", kCFStringEncodingUTF8, {'a', 0xE2, 0x82}, true},
    {"UTF8 continuation missing", kCFStringEncodingUTF8, {0xE2, 'a', 0xAC}, true},
    {"UTF8 byte F5", kCFStringEncodingUTF8, {0xF5, 0x80, 0x80, 0x80}, true},
    {"Windows Latin 1 undefined byte", kCFStringEncodingWindowsLatin1, {0x81}, true},
    {"UTF16 odd length", kCFStringEncodingUTF16, {0x41, 0x00, 0x42}, false},
    {"UTF32 partial unit", kCFStringEncodingUTF32LE, {0x41, 0, 0, 0, 0x42, 0}, false},
    {"UTF32 beyond U 10FFFF", kCFStringEncodingUTF32LE, {0x00, 0x00, 0x11, 0x00}, false},
    {"UTF32 surrogate", kCFStringEncodingUTF32BE, {0, 0, 0xD8, 0}, false},
    {"unknown encoding", 0x1234, {'a'}, true},
    {"invalid encoding id", kCFStringEncodingInvalidId, {'a'}, true},
};

class InvalidTextTest : public CFTest, public ::testing::WithParamInterface<InvalidText> {};

TEST_P(InvalidTextTest, GivesNoString) {
  const InvalidText& text = GetParam();
  EXPECT_EQ(FromBytes(text.bytes, text.encoding), nullptr);
  if (!text.asCStringToo) return;
  std::string cString(text.bytes.begin(), text.bytes.end());
  // The owner frees the string should one be made after all, so a failing case leaves no live
  // object behind.
  EXPECT_EQ(Owned<CFStringRef>(CFStringCreateWithCString(nullptr, cString.c_str(), text.encoding)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidTextTest, ::testing::ValuesIn(kInvalidTexts), NamedCase());

struct MarkedText {
  const char* name;
  CFStringEncoding encoding;
  // Passed on as the argument of the same name in FromBytes.
  bool external;
  std::vector<UInt8> bytes;
  std::vector<UniChar> characters;
};

// The same bytes FF FE 41 00 give one character as UTF16 but two as UTF16LE: where the encoding's
// name already fixes the order, a mark is ordinary text and stays as 0xFEFF. The external row
// without a mark reads 00 41 as 0x0041; in host order it would be 0x4100.
const MarkedText kMarkedTexts[] = {
    {"UTF16 little endian mark", kCFStringEncodingUTF16, false, {0xFF, 0xFE, 0x41, 0x00}, {0x41}},
    {"UTF16 big endian mark", kCFStringEncodingUTF16, false, {0xFE, 0xFF, 0x00, 0x41}, {0x41}},
    {"UTF16 external without mark is big endian", kCFStringEncodingUTF16, true, {0x00, 0x41}, {0x41}},
    {"UTF16 external with mark follows the mark", kCFStringEncodingUTF16, true, {0xFF, 0xFE, 0x41, 0x00}, {0x41}},
    {"UTF16LE keeps the mark as a character",
     kCFStringEncodingUTF16LE,
     false,
     {0xFF, 0xFE, 0x41, 0x00},
     {0xFEFF, 0x41}},
    {"UTF32 little endian mark", kCFStringEncodingUTF32, false, {0xFF, 0xFE, 0, 0, 0x41, 0, 0, 0}, {0x41}},
    {"UTF32 big endian mark", kCFStringEncodingUTF32, false, {0, 0, 0xFE, 0xFF, 0, 0, 0, 0x41}, {0x41}},
};

class ByteOrderMarkTest : public CFTest, public ::testing::WithParamInterface<MarkedText> {};

TEST_P(ByteOrderMarkTest, SetsTheOrderAndIsDropped) {
  const MarkedText& text = GetParam();
  Owned<CFStringRef> string = FromBytes(text.bytes, text.encoding, text.external);
  ASSERT_TRUE(string);
  EXPECT_EQ(CharactersOf(string.get()), text.characters);
}

INSTANTIATE_TEST_SUITE_P(Table, ByteOrderMarkTest, ::testing::ValuesIn(kMarkedTexts), NamedCase());

TEST_F(CFTest, ACStringInAWideEncodingEndsAtItsFirstZeroUnit) {
  // The units are 0x0041, 0x0100, 0x0042 and 0. Bytes 1 and 2 are both zero but belong to
  // different units, so the search for the end must step by whole units. One that went byte by
  // byte would stop after the 'A'.
  const char utf16[] = {'A', 0, 0, 0x01, 'B', 0, 0, 0};
  Owned<CFStringRef> string(CFStringCreateWithCString(nullptr, utf16, kCFStringEncodingUTF16LE));
  ASSERT_TRUE(string);
  EXPECT_EQ(CharactersOf(string.get()), (std::vector<UniChar>{'A', 0x0100, 'B'}));
  EXPECT_EQ(CFStringCreateWithCString(nullptr, nullptr, kCFStringEncodingUTF8), nullptr);
}

TEST_F(CFTest, GetCStringFailsWithoutTouchingTheBufferWhenTheTextDoesNotFit) {
  // 6 bytes in UTF-8 each; ASCII text is copied by a shorter road than other text.
  for (const char* text : {"h\xC3\xA9llo", "hallo!"}) {
    SCOPED_TRACE(text);
    Owned<CFStringRef> string = MakeString(text);
    char buffer[8];
    // Fills all eight bytes, so a write anywhere in the buffer would show in the comparison below.
    std::memset(buffer, 'x', sizeof buffer);
    // The six bytes of text would fit, but their terminating zero would not, so the call has to
    // fail before it copies anything. With 7 it succeeds.
    EXPECT_FALSE(CFStringGetCString(string.get(), buffer, 6, kCFStringEncodingUTF8));
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, 'x'));
    EXPECT_TRUE(CFStringGetCString(string.get(), buffer, 7, kCFStringEncodingUTF8));
    EXPECT_STREQ(buffer, text);
    // No room, a negative size and no buffer are plain failures like a text that is too long.
    EXPECT_FALSE(CFStringGetCString(string.get(), buffer, 0, kCFStringEncodingUTF8));
    EXPECT_FALSE(CFStringGetCString(string.get(), buffer, -1, kCFStringEncodingUTF8));
    EXPECT_FALSE(CFStringGetCString(string.get(), nullptr, 7, kCFStringEncodingUTF8));
  }
}

struct Unrepresentable {
  const char* name;
  // Given as UTF-16 units, because a lone surrogate could not be brought in through UTF-8, where
  // it is invalid.
  std::vector<UniChar> characters;
  CFStringEncoding encoding;
};

// Two reasons to fail: the character has no place in the encoding, or the text holds half a
// surrogate pair, which is no character that UTF-8 or UTF-32 could write. The last row fails for
// its encoding alone.
const Unrepresentable kUnrepresentable[] = {
    {"e acute in ASCII", {0x00E9}, kCFStringEncodingASCII},
    {"euro sign in ISO Latin 1", {0x20AC}, kCFStringEncodingISOLatin1},
    {"A with ring below in Mac Roman", {0x1E00}, kCFStringEncodingMacRoman},
    {"lone high surrogate in UTF8", {'a', 0xD800}, kCFStringEncodingUTF8},
    {"lone low surrogate in UTF32", {0xDC00, 'a'}, kCFStringEncodingUTF32},
    {"unknown encoding", {'a'}, 0x1234},
};

class UnrepresentableTest : public CFTest, public ::testing::WithParamInterface<Unrepresentable> {};

TEST_P(UnrepresentableTest, GetCStringFails) {
  const Unrepresentable& text = GetParam();
  Owned<CFStringRef> string(
      CFStringCreateWithCharacters(nullptr, text.characters.data(), static_cast<CFIndex>(text.characters.size())));
  // Far more room than any row needs, so a failure comes from the text or the encoding and not
  // from the size.
  char buffer[64];
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, sizeof buffer, text.encoding));
}

INSTANTIATE_TEST_SUITE_P(Table, UnrepresentableTest, ::testing::ValuesIn(kUnrepresentable), NamedCase());

TEST_F(CFTest, ALoneSurrogateStaysInUTF16) {
  // Creating a string from UTF-16 units does not check that surrogates come in pairs, so the lone
  // one gets in.
  const UniChar lone[] = {0xD800, 'a'};
  Owned<CFStringRef> string(CFStringCreateWithCharacters(nullptr, lone, 2));
  char buffer[8];
  ASSERT_TRUE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingUTF16LE));
  // Compares the 6 bytes written: two units and a zero of two bytes. The last two bytes of the
  // buffer are uninitialised and stay out of it. 0xD8 is written as a character because, as an
  // int, it would not fit a signed char in a braced list.
  EXPECT_EQ(std::vector<char>(buffer, buffer + 6), (std::vector<char>{0x00, '\xD8', 'a', 0, 0, 0}));
}

struct MaximumSize {
  CFIndex length;
  CFStringEncoding encoding;
  // The bytes for the text without a terminating zero, as the row with length 0 and size 0 shows.
  // A caller has to add room for the zero.
  CFIndex size;
};

// In UTF-8 one UTF-16 unit takes three bytes at most, since a surrogate pair needs four for its
// two units; 10 units thus give 30. The length 0x7FFFFFFF times three does not fit the 32-bit
// CFIndex, so the answer is kCFNotFound and not a wrapped number. A negative length and an unknown
// encoding give the same.
const MaximumSize kMaximumSizes[] = {
    {10, kCFStringEncodingUTF8, 30},
    {10, kCFStringEncodingUTF16, 20},
    {10, kCFStringEncodingUTF32LE, 40},
    {10, kCFStringEncodingMacRoman, 10},
    {0, kCFStringEncodingUTF8, 0},
    {-1, kCFStringEncodingUTF8, kCFNotFound},
    {0x7FFFFFFF, kCFStringEncodingUTF8, kCFNotFound},
    {10, 0x1234, kCFNotFound},
};

class MaximumSizeTest : public CFTest, public ::testing::WithParamInterface<MaximumSize> {};

TEST_P(MaximumSizeTest, CoversEveryUnitAtItsWidestOrIsNotFound) {
  EXPECT_EQ(CFStringGetMaximumSizeForEncoding(GetParam().length, GetParam().encoding), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Table, MaximumSizeTest, ::testing::ValuesIn(kMaximumSizes));

}  // namespace
}  // namespace kzr::cf::testing
