// Which host entries REALBuildUnicodeString uses for each encoding on hosts below 2012.0, from
// 2012.0 and from 2013.0, with the tag and text of the string it hands back; and the arguments
// it refuses before any host call.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "text/unicode_strings.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

// How a string reaches the host.
enum class Route {
  kTagged,               // "REALBuildString", then "REALSetStringEncoding"
  kTaggedThenConverted,  // the same tagged UTF-16, then "REALConvertString" and the copy unlocked
  kBuiltThenConverted,   // "REALBuildStringWithEncoding", then "REALConvertString" and it unlocked
};

// The entries that CallsMade counts. A call to some other host entry goes unnoticed by these
// tests, so an entry used by a new route has to be added here too.
const char* const kStringEntries[] = {"REALBuildString", "REALSetStringEncoding", "REALBuildStringWithEncoding",
                                      "REALConvertString", "REALUnlockString"};

// The unlock goes with the conversion: the string built first is given up once "REALConvertString"
// has made another from it, so a route without a conversion expects no unlock.
std::map<std::string, int> CallsOf(Route route) {
  switch (route) {
    case Route::kTagged:
      return {{"REALBuildString", 1}, {"REALSetStringEncoding", 1}};
    case Route::kTaggedThenConverted:
      return {{"REALBuildString", 1}, {"REALSetStringEncoding", 1}, {"REALConvertString", 1}, {"REALUnlockString", 1}};
    case Route::kBuiltThenConverted:
      return {{"REALBuildStringWithEncoding", 1}, {"REALConvertString", 1}, {"REALUnlockString", 1}};
  }
  return {};
}

// Entries without calls are left out rather than stored as 0, because the maps are compared whole
// and a zero entry would make a map differ from the one CallsOf gives.
std::map<std::string, int> CallsMade(const host::Host& host) {
  std::map<std::string, int> calls;
  for (const char* entry : kStringEntries) {
    if (host.CallCount(entry) > 0) calls[entry] = host.CallCount(entry);
  }
  return calls;
}

struct RouteCase {
  const char* name;
  uint32_t encoding;
  std::string input;
  Route below2012, from2012, from2013;
  uint32_t tag;      // of the string handed back
  std::string text;  // its bytes
};

constexpr uint32_t kUTF16BigEndian = 0x10000100;
constexpr uint32_t kUnknownToTheHost = 0x00007777;
// The length is given because the text contains zero bytes, at which a plain literal would end.
// The low byte comes first: 68 00, 69 00, E9 00 are U+0068, U+0069 and U+00E9, which the host
// converts to the UTF-8 bytes "hi\xC3\xA9".
const std::string kUTF16Text("h\0i\0\xE9\0", 6);
// Low byte first again: 00 F6 01 00 reads as 0x0001F600, a code point that needs two UTF-16 units
// and four UTF-8 bytes.
const std::string kUTF32Text("A\0\0\0\x00\xF6\x01\0", 8);  // U+0041 U+1F600
constexpr Route kT = Route::kTagged, kTC = Route::kTaggedThenConverted, kBC = Route::kBuiltThenConverted;

// Text in Mac Roman, the two Latin-1 encodings or an unspecified one is tagged ASCII when it has
// no byte above 0x7F; one such byte keeps the tag given. Other single-route encodings keep their
// tag without a look at the bytes, so pure ASCII stays UTF-8 and "ab\xE9" stays ASCII. Only UTF-16
// and UTF-32 are converted, and both come back as UTF-8.
const RouteCase kRouteCases[] = {
    {"MacRomanASCII", kCFStringEncodingMacRoman, "abc", kT, kT, kT, kCFStringEncodingASCII, "abc"},
    {"MacRomanAccented", kCFStringEncodingMacRoman, "abc\xE9", kT, kT, kT, kCFStringEncodingMacRoman, "abc\xE9"},
    {"ISOLatin1ASCII", kCFStringEncodingISOLatin1, "abc", kT, kT, kT, kCFStringEncodingASCII, "abc"},
    {"ISOLatin1Accented", kCFStringEncodingISOLatin1, "\xE9t\xE9", kT, kT, kT, kCFStringEncodingISOLatin1, "\xE9t\xE9"},
    {"WindowsLatin1ASCII", kCFStringEncodingWindowsLatin1, "abc", kT, kT, kT, kCFStringEncodingASCII, "abc"},
    {"WindowsLatin1Euro", kCFStringEncodingWindowsLatin1, "\x80", kT, kT, kT, kCFStringEncodingWindowsLatin1, "\x80"},
    {"UnspecifiedASCII", kTextEncodingUnknown, "abc", kT, kT, kT, kCFStringEncodingASCII, "abc"},
    {"UnspecifiedHighByte", kTextEncodingUnknown, "abc\xE9", kT, kT, kT, kTextEncodingUnknown, "abc\xE9"},
    {"ASCII", kCFStringEncodingASCII, "IOService", kT, kT, kT, kCFStringEncodingASCII, "IOService"},
    {"ASCIIWithAHighByteUnchecked", kCFStringEncodingASCII, "ab\xE9", kT, kT, kT, kCFStringEncodingASCII, "ab\xE9"},
    {"UTF8OfPureASCIIStaysUTF8", kCFStringEncodingUTF8, "abc", kT, kT, kT, kCFStringEncodingUTF8, "abc"},
    {"UTF8", kCFStringEncodingUTF8, "caf\xC3\xA9", kT, kT, kT, kCFStringEncodingUTF8, "caf\xC3\xA9"},
    {"InvalidUTF8StoredAsGiven", kCFStringEncodingUTF8, "\xC3(\xFF", kT, kT, kT, kCFStringEncodingUTF8, "\xC3(\xFF"},
    {"AnotherEncoding", kUTF16BigEndian, std::string("\0h", 2), kT, kT, kT, kUTF16BigEndian, std::string("\0h", 2)},
    {"AnEncodingTheHostDoesNotKnow", kUnknownToTheHost, "abc", kT, kT, kT, kUnknownToTheHost, "abc"},
    {"UTF16", kCFStringEncodingUnicode, kUTF16Text, kTC, kBC, kBC, kCFStringEncodingUTF8, "hi\xC3\xA9"},
    {"UTF32", kCFStringEncodingUTF32, kUTF32Text, kTC, kBC, kBC, kCFStringEncodingUTF8, "A\xF0\x9F\x98\x80"},
};

struct VersionTier {
  const char* name;
  double version;
  // Points to the column of RouteCase that holds the expected route for this version, so one test
  // body serves the three tiers.
  Route RouteCase::*route;
};
// The versions sit on the boundaries themselves, 2012.0 and 2013.0, so a comparison that left out
// the boundary would fail. The last two columns agree in each row because only the entries called
// are compared, not the encoding in which the bytes are passed on.
const VersionTier kTiers[] = {
    {"Below2012", 2011.0, &RouteCase::below2012},
    {"From2012", 2012.0, &RouteCase::from2012},
    {"From2013", 2013.0, &RouteCase::from2013},
};

class UnicodeStringRouteTest : public PluginWithHostTest,
                               public testing::WithParamInterface<std::tuple<RouteCase, VersionTier>> {};

TEST_P(UnicodeStringRouteTest, TakesTheRouteOfItsEncodingAndHostVersion) {
  const auto& [routeCase, tier] = GetParam();
  host::Host& host = StartHost({.version = tier.version});
  REALstring built = REALBuildUnicodeString(routeCase.input.data(), static_cast<long long>(routeCase.input.size()),
                                            routeCase.encoding);
  ASSERT_NE(built, nullptr);
  // Compared before Release, so that only the calls made while building count. The member access
  // binds first: tier.route is read, then applied to routeCase.
  EXPECT_EQ(CallsMade(host), CallsOf(routeCase.*tier.route));
  EXPECT_EQ(host::StringEncoding(AsHostString(built)), routeCase.tag);
  EXPECT_EQ(BytesOf(built), routeCase.text);
  // The caller gets the string with one lock, which Release gives up below. On the converting
  // routes the lock on the first string is already gone by then.
  EXPECT_EQ(host::StringLockCount(AsHostString(built)), 1);
  EXPECT_TRUE(host.TakeExceptions().empty());
  Release(built);
}

INSTANTIATE_TEST_SUITE_P(EncodingsAndVersions, UnicodeStringRouteTest,
                         testing::Combine(testing::ValuesIn(kRouteCases), testing::ValuesIn(kTiers)),
                         [](const auto& info) {
                           // Both parts are needed to keep the names distinct, as each row runs
                           // once per tier, for example "UTF16_Below2012" and "UTF16_From2012".
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

struct RefusedArguments {
  const char* name;
  const void* data;
  long long byteLength;
};

const char kSomeText[] = "abcdef";
// A length has to lie between 1 and 2^31 - 1. The last row guards against narrowing before the
// check: (2^32 + 3) cut to 32 bits is 3, which would pass. The buffer holds only seven bytes, so a
// huge length must be refused before anything is read.
const RefusedArguments kRefused[] = {
    {"NullData", nullptr, 3},
    {"ZeroLength", kSomeText, 0},
    {"NegativeLength", kSomeText, -1},
    {"MostNegativeLength", kSomeText, INT64_MIN},
    {"TwoToThe31", kSomeText, 1LL << 31},
    {"LowBitsOfAHugeLengthNotUsed", kSomeText, (1LL << 32) + 3},
};

class RefusedArgumentsTest : public PluginWithHostTest, public testing::WithParamInterface<RefusedArguments> {};

TEST_P(RefusedArgumentsTest, GiveNullWithoutAHostCall) {
  // UTF-8 takes the tagged route and the other two a converting one, so the check is shown to come
  // before the routes part.
  for (uint32_t encoding : {kCFStringEncodingUTF8, kCFStringEncodingUnicode, kCFStringEncodingUTF32}) {
    EXPECT_EQ(REALBuildUnicodeString(GetParam().data, GetParam().byteLength, encoding), nullptr);
  }
  EXPECT_TRUE(CallsMade(CurrentHost()).empty());
  EXPECT_TRUE(CurrentHost().TakeExceptions().empty());
}

INSTANTIATE_TEST_SUITE_P(BadInput, RefusedArgumentsTest, testing::ValuesIn(kRefused),
                         RowName());

// What the string entries give back when the host lacks them or they fail.
struct HostShortfall {
  const char* name;
  double version;
  uint32_t encoding;
  std::string input;
  host::HostConfig config;
  // Makes an entry that is present fail, whereas missingEntries in the config takes the entry
  // away; the result has to be the same for the caller.
  const char* failingEntry;  // its next call fails, or nullptr
  bool expectString;
  // Compared only when a string is expected; the rows that expect null put 0 here.
  uint32_t tag;
};

// Only a missing "REALSetStringEncoding" still gives a string, since the text is already built and
// merely lacks its tag. In the last two rows 00 D8 is U+D800 without its low half and 00 DC is
// U+DC00 without its high half, and the conversion refuses both. Their literals are split before
// "b" because it is a hex digit and would otherwise become part of the escape.
const HostShortfall kShortfalls[] = {
    {"NoBuildString", 2019.1, kCFStringEncodingUTF8, "abc", {.missingEntries = {"REALBuildString"}}, nullptr, false, 0},
    {"BuildStringFails", 2019.1, kCFStringEncodingUTF8, "abc", {}, "REALBuildString", false, 0},
    {"NoSetStringEncodingLeavesItUntagged", 2019.1, kCFStringEncodingUTF8, "abc",
     {.missingEntries = {"REALSetStringEncoding"}}, nullptr, true, kTextEncodingUnknown},
    {"OldUTF16NoBuildString", 2011.0, kCFStringEncodingUnicode, kUTF16Text, {.missingEntries = {"REALBuildString"}},
     nullptr, false, 0},
    {"OldUTF16NoConvertString", 2011.0, kCFStringEncodingUnicode, kUTF16Text,
     {.missingEntries = {"REALConvertString"}}, nullptr, false, 0},
    {"OldUTF16ConversionFails", 2011.0, kCFStringEncodingUnicode, kUTF16Text, {}, "REALConvertString", false, 0},
    {"UTF16NoBuildWithEncoding", 2012.0, kCFStringEncodingUnicode, kUTF16Text,
     {.missingEntries = {"REALBuildStringWithEncoding"}}, nullptr, false, 0},
    {"UTF16BuildWithEncodingFails", 2012.0, kCFStringEncodingUnicode, kUTF16Text, {}, "REALBuildStringWithEncoding",
     false, 0},
    {"UTF32NoConvertString", 2013.0, kCFStringEncodingUTF32, kUTF32Text, {.missingEntries = {"REALConvertString"}},
     nullptr, false, 0},
    {"UnpairedSurrogateOldHost", 2011.0, kCFStringEncodingUnicode, std::string("a\0\0\xD8" "b\0", 6), {}, nullptr,
     false, 0},
    {"UnpairedSurrogate", 2012.0, kCFStringEncodingUnicode, std::string("a\0\0\xDC" "b\0", 6), {}, nullptr, false, 0},
};

class HostShortfallTest : public PluginWithHostTest, public testing::WithParamInterface<HostShortfall> {};

TEST_P(HostShortfallTest, GivesNullOrAnUntaggedStringAndLeavesNothingLocked) {
  const HostShortfall& shortfall = GetParam();
  // A copy, since the row is const and its version is kept apart from the config; a version set
  // inside the config would be overwritten on the next line.
  host::HostConfig config = shortfall.config;
  config.version = shortfall.version;
  host::Host& host = StartHost(std::move(config));
  if (shortfall.failingEntry != nullptr) host.FailCall(shortfall.failingEntry, 1);
  REALstring built = REALBuildUnicodeString(shortfall.input.data(), static_cast<long long>(shortfall.input.size()),
                                            shortfall.encoding);
  EXPECT_EQ(built != nullptr, shortfall.expectString);
  if (built != nullptr) {
    EXPECT_EQ(host::StringEncoding(AsHostString(built)), shortfall.tag);
  }
  // A shortfall shows only in the return value: no exception is left pending in the host, even
  // after a failed call.
  EXPECT_TRUE(host.TakeExceptions().empty());
  Release(built);
}

INSTANTIATE_TEST_SUITE_P(MissingAndFailingEntries, HostShortfallTest, testing::ValuesIn(kShortfalls),
                         RowName());

}  // namespace
}  // namespace kzr::whitebox
