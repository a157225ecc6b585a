// CFString beyond encodings: characters and their bounds, copies, the ASCII text pointer, and
// normalisation of mutable strings in the four forms.
#include <vector>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// Checks the CFString calls that work on UTF-16 units: reading within bounds, refusing bad
// lengths, copying, borrowing a C string and normalising in place. Strings are built from text or
// from vectors of units, and normalised results are read back unit by unit, so combining marks and
// lone surrogates stay visible. Two tables feed parameterised tests, where a row holds both the
// input and the expected outcome. Tests that misuse a call on purpose then take the misuse reports
// and count them.
Owned<CFStringRef> FromCharacters(const std::vector<UniChar>& characters) {
  return Owned<CFStringRef>(
      CFStringCreateWithCharacters(nullptr, characters.data(), static_cast<CFIndex>(characters.size())));
}

// The vector is sized from the string's own length, so the loop asks for valid indices only and
// adds no misuse reports of its own.
std::vector<UniChar> CharactersOf(CFStringRef string) {
  std::vector<UniChar> characters(static_cast<size_t>(CFStringGetLength(string)));
  for (size_t i = 0; i < characters.size(); ++i) characters[i] = CFStringGetCharacterAtIndex(string, i);
  return characters;
}

TEST_F(CFTest, CharactersOutsideTheStringAreMisuseAndLeaveTheBufferAlone) {
  Owned<CFStringRef> string = MakeString("abc");
  UniChar buffer[4] = {'x', 'x', 'x', 'x'};
  // A range is a start and a length: units 1 and 2 land in buffer[0] and buffer[1], and the two
  // remaining x's show that nothing beyond the length is written.
  CFStringGetCharacters(string.get(), CFRangeMake(1, 2), buffer);
  EXPECT_EQ(std::vector<UniChar>(buffer, buffer + 4), (std::vector<UniChar>{'b', 'c', 'x', 'x'}));
  // Index 3 equals the length, so it is the first one out of bounds.
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 3), 0);
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), -1), 0);
  CFStringGetCharacters(string.get(), CFRangeMake(2, 5), buffer);
  CFStringGetCharacters(string.get(), CFRangeMake(-1, 1), buffer);
  // Start plus length would be 0xFFFFFFFE, too large for a signed 32-bit sum, so this range must
  // be refused even where adding the two would wrap.
  CFStringGetCharacters(string.get(), CFRangeMake(0x7FFFFFFF, 0x7FFFFFFF), buffer);
  EXPECT_EQ(buffer[0], 'b');
  // Two bad indices and three bad ranges make five reports; the valid read at the top adds none.
  EXPECT_EQ(TakeMisuseReports().size(), 5u);
}

TEST_F(CFTest, NoStringIsMadeOfNegativeOrMissingText) {
  EXPECT_EQ(CFStringCreateWithCharacters(nullptr, nullptr, 2), nullptr);
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, nullptr, 2, kCFStringEncodingUTF8, false), nullptr);
  const UInt8 bytes[] = {'a'};
  EXPECT_EQ(CFStringCreateWithBytes(nullptr, bytes, -1, kCFStringEncodingUTF8, false), nullptr);
  // Null bytes are refused with length 2 but accepted with length 0, where there is nothing to
  // read.
  Owned<CFStringRef> empty(CFStringCreateWithBytes(nullptr, nullptr, 0, kCFStringEncodingUTF8, false));
  ASSERT_TRUE(empty);
  EXPECT_EQ(CFStringGetLength(empty.get()), 0);
  EXPECT_EQ(Utf8Of(empty.get()), "");
}

TEST_F(CFTest, CopyOfAnImmutableStringIsTheStringRetainedOfAMutableOneANewString) {
  Owned<CFStringRef> string = MakeString("name");
  Owned<CFStringRef> copy(CFStringCreateCopy(nullptr, string.get()));
  EXPECT_EQ(copy.get(), string.get());
  // Both owners hold the same object, and each releases its own reference.
  EXPECT_EQ(CFGetRetainCount(string.get()), 2);

  // A maximum length of 0 sets no limit, while the -1 further down is refused.
  Owned<CFMutableStringRef> mutableCopy(CFStringCreateMutableCopy(nullptr, 0, string.get()));
  ASSERT_TRUE(mutableCopy);
  EXPECT_NE(static_cast<CFTypeRef>(mutableCopy.get()), string.get());
  Owned<CFStringRef> copyOfMutable(CFStringCreateCopy(nullptr, mutableCopy.get()));
  EXPECT_NE(static_cast<CFTypeRef>(copyOfMutable.get()), mutableCopy.get());
  EXPECT_TRUE(CFEqual(copyOfMutable.get(), string.get()));
  // Strings that compare equal must hash alike, or they would be lost as dictionary keys.
  EXPECT_EQ(CFHash(copyOfMutable.get()), CFHash(string.get()));
  EXPECT_EQ(CFStringCreateMutableCopy(nullptr, -1, string.get()), nullptr);
}

struct CStringPointerCase {
  const char* name;
  std::vector<UniChar> characters;
  CFStringEncoding encoding;
  const char* expected;  // null: no pointer
};

// A pointer is expected only where the text is all ASCII and the encoding stores ASCII as single
// bytes. UTF-16 does not, so even "ab" gives null there. Empty text gives a pointer to "", which
// is not the same as null.
const CStringPointerCase kCStringPointerCases[] = {
    {"ASCII text as ASCII", {'a', 'b'}, kCFStringEncodingASCII, "ab"},
    {"ASCII text as UTF8", {'a', 'b'}, kCFStringEncodingUTF8, "ab"},
    {"ASCII text as Mac Roman", {'a', 'b'}, kCFStringEncodingMacRoman, "ab"},
    {"ASCII text as UTF16", {'a', 'b'}, kCFStringEncodingUTF16, nullptr},
    {"text beyond ASCII", {'a', 0x00E9}, kCFStringEncodingUTF8, nullptr},
    {"empty text", {}, kCFStringEncodingUTF8, ""},
};

class CStringPointerTest : public CFTest, public ::testing::WithParamInterface<CStringPointerCase> {};

TEST_P(CStringPointerTest, IsTheASCIITextOrNull) {
  Owned<CFStringRef> string = FromCharacters(GetParam().characters);
  // The pointer is borrowed from the string, so the string has to stay owned until the comparison
  // is done.
  const char* pointer = CFStringGetCStringPtr(string.get(), GetParam().encoding);
  if (GetParam().expected) {
    EXPECT_STREQ(pointer, GetParam().expected);
  } else {
    EXPECT_EQ(pointer, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CStringPointerTest, ::testing::ValuesIn(kCStringPointerCases), NamedCase());

struct Normalization {
  const char* name;
  std::vector<UniChar> text;
  CFStringNormalizationForm form;
  std::vector<UniChar> normalized;
};

// Marks are ordered by combining class: 0x0323 (220) goes before 0x0301 (230), so the pair swaps.
// In the last row the unpaired 0xD800 also keeps 0x00E9 from being decomposed.
const Normalization kNormalizations[] = {
    {"D decomposes e acute", {'e', 0x00E9}, kCFStringNormalizationFormD, {'e', 'e', 0x0301}},
    {"C composes e and acute", {'e', 0x0301}, kCFStringNormalizationFormC, {0x00E9}},
    {"D keeps the fi ligature", {0xFB01}, kCFStringNormalizationFormD, {0xFB01}},
    {"KD splits the fi ligature", {0xFB01}, kCFStringNormalizationFormKD, {'f', 'i'}},
    {"KC makes halfwidth katakana full", {0xFF76}, kCFStringNormalizationFormKC, {0x30AB}},
    {"D orders combining marks", {'a', 0x0301, 0x0323}, kCFStringNormalizationFormD, {'a', 0x0323, 0x0301}},
    {"D outside the basic plane", {0xD834, 0xDD5E}, kCFStringNormalizationFormD, {0xD834, 0xDD57, 0xD834, 0xDD65}},
    {"a lone surrogate leaves the text as it is", {0x00E9, 0xD800}, kCFStringNormalizationFormD, {0x00E9, 0xD800}},
};

class NormalizationTest : public CFTest, public ::testing::WithParamInterface<Normalization> {};

TEST_P(NormalizationTest, NormalizesAMutableCopy) {
  Owned<CFStringRef> original = FromCharacters(GetParam().text);
  Owned<CFMutableStringRef> string(CFStringCreateMutableCopy(nullptr, 0, original.get()));
  CFStringNormalize(string.get(), GetParam().form);
  EXPECT_EQ(CharactersOf(string.get()), GetParam().normalized);
  // The source must keep its units, which shows that the mutable copy does not share its text.
  EXPECT_EQ(CharactersOf(original.get()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, NormalizationTest, ::testing::ValuesIn(kNormalizations), NamedCase());

TEST_F(CFTest, NormalizingAnImmutableStringIsMisuseAndChangesNothing) {
  Owned<CFStringRef> string = FromCharacters({0x00E9});
  // The cast changes only the static type; the object is still immutable, and the call has to
  // notice that at run time.
  CFStringNormalize(const_cast<CFMutableStringRef>(string.get()), kCFStringNormalizationFormD);
  EXPECT_EQ(CharactersOf(string.get()), std::vector<UniChar>{0x00E9});
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("CFStringNormalize"), std::string::npos);
  EXPECT_NE(reports[0].find("immutable"), std::string::npos);
}

TEST_F(CFTest, NormalizingDropsTheStaleASCIIPointer) {
  Owned<CFStringRef> ascii = MakeString("fi");
  Owned<CFStringRef> ligature = FromCharacters({0xFB01});
  Owned<CFMutableStringRef> folded(CFStringCreateMutableCopy(nullptr, 0, ligature.get()));
  // Asking before normalising matters: a string that remembered this null answer would go on
  // giving it after its text had become "fi".
  EXPECT_EQ(CFStringGetCStringPtr(folded.get(), kCFStringEncodingUTF8), nullptr);
  CFStringNormalize(folded.get(), kCFStringNormalizationFormKC);
  EXPECT_STREQ(CFStringGetCStringPtr(folded.get(), kCFStringEncodingUTF8), "fi");
  EXPECT_TRUE(CFEqual(folded.get(), ascii.get()));
}

}  // namespace
}  // namespace kzr::cf::testing
