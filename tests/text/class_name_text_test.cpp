// Host code's class name read as UTF-8 by the plug-in (MatchingServices), whatever encoding host
// code made it in and whether or not a zero byte follows it, on every host version: ASCII and
// UTF-8 read where they lie, single-byte and wide text converted by the host, unspecified text
// rebuilt as Mac Roman, UTF-8 tagged ASCII read as its bytes on hosts before 2017.0, and text that
// cannot be read matching nothing.
#include <ostream>
#include <string>
#include <vector>

#include "strings/host_string.h"
#include "support/host_versions.h"
#include "text/text_registry.h"

namespace kzr::text_test {
namespace {

using Names = std::vector<std::string>;

// One row of the table: the raw bytes, how the host string is labelled, and the Name values of the
// services it should match. `bytes` is a std::string so that it can hold the zero bytes of wide
// text.
struct ClassName {
  const char* name;
  std::string bytes;
  uint32_t encoding;
  bool zeroAfter;
  Names matches;
};

void PrintTo(const ClassName& className, std::ostream* out) { *out << className.name; }

// "IOPCIDevice" and "IOPCIDévice" in the host's encodings.
const std::string kPlainUTF16("I\0O\0P\0C\0I\0D\0e\0v\0i\0c\0e\0", 22);
// The length is given because the literal contains zero bytes, at which a plain C string would end
// after "I". Eleven characters of two bytes, low byte first, make 22; the accented letter is the
// single unit E9 00.
const std::string kAccentedUTF16("I\0O\0P\0C\0I\0D\0\xE9\0v\0i\0c\0e\0", 22);
// Four bytes a character, low byte first: 11 times 4 is 44.
const std::string kPlainUTF32("I\0\0\0O\0\0\0P\0\0\0C\0\0\0I\0\0\0D\0\0\0e\0\0\0v\0\0\0i\0\0\0c\0\0\0e\0\0\0", 44);
const Names kPlain{"plain"};
const Names kAccented{"accented"};

// The accented letter is C3 A9 in UTF-8, E9 in the two Latin encodings and 8E in Mac Roman, and
// all of them must reach the same service. The hex escapes end correctly because "v" is no hex
// digit; a letter from a to f there would be read as part of the escape. In "InvalidUTF8" the lead
// byte C3 has no byte after it to complete the character.
const ClassName kClassNames[] = {
    {"ASCII", "IOPCIDevice", host::kEncodingASCII, true, kPlain},
    {"ASCIINotFollowedByZero", "IOPCIDevice", host::kEncodingASCII, false, kPlain},
    {"MacRomanOfASCII", "IOPCIDevice", host::kEncodingMacRoman, true, kPlain},
    {"UTF8OfASCII", "IOPCIDevice", host::kEncodingUTF8, false, kPlain},
    {"UnspecifiedOfASCII", "IOPCIDevice", host::kEncodingUnspecified, true, kPlain},
    {"UTF16", kPlainUTF16, host::kEncodingUTF16, true, kPlain},
    {"UTF16NotFollowedByZero", kPlainUTF16, host::kEncodingUTF16, false, kPlain},
    {"UTF32", kPlainUTF32, host::kEncodingUTF32, true, kPlain},
    {"UTF8", "IOPCID\xC3\xA9vice", host::kEncodingUTF8, true, kAccented},
    {"UTF8NotFollowedByZero", "IOPCID\xC3\xA9vice", host::kEncodingUTF8, false, kAccented},
    {"ISOLatin1", "IOPCID\xE9vice", host::kEncodingISOLatin1, true, kAccented},
    {"WindowsLatin1", "IOPCID\xE9vice", host::kEncodingWindowsLatin1, false, kAccented},
    {"MacRoman", "IOPCID\x8Evice", host::kEncodingMacRoman, true, kAccented},
    {"UnspecifiedRebuiltAsMacRoman", "IOPCID\x8Evice", host::kEncodingUnspecified, true, kAccented},
    {"UnspecifiedNotFollowedByZero", "IOPCID\x8Evice", host::kEncodingUnspecified, false, kAccented},
    {"UTF16Accented", kAccentedUTF16, host::kEncodingUTF16, true, kAccented},
    {"InvalidUTF8", "IOPCID\xC3", host::kEncodingUTF8, true, {}},
    {"EncodingTheHostDoesNotKnow", "IOPCIDevice", 0x7777, true, {}},
    {"Empty", "", host::kEncodingUTF8, false, {}},
};

class ClassNameTextTest : public TextRegistryTest,
                          public testing::WithParamInterface<std::tuple<ClassName, HostVersion>> {};

TEST_P(ClassNameTextTest, MatchesTheServicesOfTheClassItNames) {
  const auto& [className, version] = GetParam();
  host::Host host({.version = version.version});
  EXPECT_EQ(MatchingNames(host, HostText(className.bytes, className.encoding, className.zeroAfter)),
            className.matches);
  // Text that matches nothing must give an empty list quietly, so the rows without matches are
  // held to this too.
  EXPECT_TRUE(host.TakeExceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(EncodingsAndVersions, ClassNameTextTest,
                         testing::Combine(testing::ValuesIn(kClassNames), testing::ValuesIn(kHostVersions)),
                         [](const auto& info) {
                           // Joins the row's name and the version's with an underscore, as in
                           // "UTF16_" and the version. GoogleTest needs the names to be unique and
                           // made of letters, digits and underscores.
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// UTF-8 bytes that host code tagged ASCII fail the ASCII test: below 2017.0 the reader takes
// them where they lie (or a copy, when no zero byte follows) as it takes UTF-8, asking the host
// for no conversion, and finds the class; from 2017.0 it asks the host for UTF-8, which it cannot
// make of them, and nothing matches.
class AsciiTaggedClassNameTest : public TextRegistryTest, public testing::WithParamInterface<HostVersion> {};

TEST_P(AsciiTaggedClassNameTest, IsReadAsItsBytesBelow2017AndMatchesNothingFrom2017) {
  host::Host host({.version = GetParam().version});
  const bool inPlace = GetParam().version.value_or(0.0) < 2017.0;
  for (bool zeroAfter : {true, false}) {
    EXPECT_EQ(MatchingNames(host, HostText("IOPCID\xC3\xA9vice", host::kEncodingASCII, zeroAfter)),
              inPlace ? kAccented : Names{})
        << (zeroAfter ? "a zero byte follows" : "no zero byte follows");
  }
  EXPECT_EQ(host.CallCount("PluginGetStringData") + host.CallCount("REALConvertString"), inPlace ? 0 : 2);
  EXPECT_TRUE(host.TakeExceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, AsciiTaggedClassNameTest, testing::ValuesIn(kHostVersions), HostVersionName);

class ForgedClassNameTest : public TextRegistryTest, public testing::WithParamInterface<HostVersion> {};

TEST_P(ForgedClassNameTest, ANegativeLengthFieldMatchesNothing) {
  host::Host host({.version = GetParam().version});
  for (uint32_t encoding : {host::kEncodingASCII, host::kEncodingUTF8, host::kEncodingUnspecified,
                            host::kEncodingUTF16}) {
    // A new string is made for each encoding because the forging changes the string itself. No
    // zero byte follows the text, so its end is not marked in the bytes either.
    host::Value className = HostText("IOPCIDevice", encoding, false);
    host::ForgeStringLength(className.string().get(), -7);
    // An empty list is required, not nil: MatchingNames reports a nil result as a failure of its
    // own.
    EXPECT_EQ(MatchingNames(host, className), Names{}) << "encoding " << encoding;
  }
  EXPECT_TRUE(host.TakeExceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(Versions, ForgedClassNameTest, testing::ValuesIn(kHostVersions), HostVersionName);

}  // namespace
}  // namespace kzr::text_test
