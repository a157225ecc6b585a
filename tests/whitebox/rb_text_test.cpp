// The host string reader: where GetUTF8 finds the text for each encoding and host version (in
// place, a copy followed by four zero bytes, in the reader for short text and on the heap for
// longer, the host's string data, the host's conversion), that later
// calls cost nothing, the Mac Roman rebuild, what the destructor gives back and in which order,
// and host strings it cannot read.
#include <set>
#include <string>
#include <vector>

#include "strings/host_string_record.h"
#include "text/rb_text.h"
#include "text/unicode_strings.h"
#include "whitebox/allocation_counter.h"
#include "whitebox/entry_interception.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

const char* const kReaderEntries[] = {"REALLockString",       "REALUnlockString",       "REALGetStringEncoding",
                                      "PluginGetStringData",  "PluginDisposeStringData", "REALConvertString",
                                      "REALBuildString",      "REALSetStringEncoding"};

// Sums the calls of the entries above. Tests take the sum before and after a step, and an
// unchanged sum shows that the step made none of these calls.
int ReaderCalls(const host::Host& host) {
  int calls = 0;
  for (const char* entry : kReaderEntries) calls += host.CallCount(entry);
  return calls;
}

// The text starts one byte into the storage. A pointer equal to this one proves that the reader
// neither copied nor converted the text.
const char* TextInStorage(const host::StringRef& string) { return string.get()->storage + 1; }

// Where GetUTF8 takes the text from.
enum class Source {
  kInPlace,            // the host string's own storage
  kCopy,               // a copy of the text in place followed by four zero bytes
  kStringData,         // "PluginGetStringData", handed back by the destructor
  kStringDataRefused,  // "PluginGetStringData" said no: the empty text
  kConverted,          // "REALConvertString", unlocked by the destructor
  kConversionRefused,  // "REALConvertString" gave NULL: the empty text
  kEmptyText,          // a string of no bytes: the empty text without asking the host
};

// One string, the host version it is read under and the expected result. `source` decides more
// than the text: the test derives from it the expected host calls, heap blocks and strings still
// held.
struct ReadCase {
  const char* name;
  double version;
  std::string bytes;
  uint32_t encoding;
  // Whether a zero byte follows the text in the host string. Without it the text cannot serve as a
  // C string where it lies and has to be copied.
  bool zeroAfter;
  Source source;
  std::string utf8;
};

constexpr uint32_t kUnknownToTheHost = 0x7777;
// The length is given because the literal contains zero bytes; without it the string would end
// after "h".
const std::string kUTF16("h\0i\0", 4);
// The longest text whose copy the reader holds itself, and one byte more: that one is copied
// into a heap block of its length + 4.
const std::string kLongestShortText(124, 'S');
const std::string kShortestLongText(125, 'L');
// 63 times U+00E9: 126 bytes of UTF-8.
std::string LongUTF8() {
  std::string text;
  for (int i = 0; i < 63; ++i) text += "\xC3\xA9";
  return text;
}

const ReadCase kReadCases[] = {
    {"ASCIIInPlace", 2019.1, "IOService", kCFStringEncodingASCII, true, Source::kInPlace, "IOService"},
    {"ASCIINotFollowedByZero", 2019.1, "IOService", kCFStringEncodingASCII, false, Source::kCopy, "IOService"},
    {"LongestShortASCIICopied", 2019.1, kLongestShortText, kCFStringEncodingASCII, false, Source::kCopy,
     kLongestShortText},
    {"LongASCIICopiedToTheHeap", 2019.1, kShortestLongText, kCFStringEncodingASCII, false, Source::kCopy,
     kShortestLongText},
    {"LongUTF8From2017CopiedToTheHeap", 2019.1, LongUTF8(), kCFStringEncodingUTF8, false, Source::kStringData,
     LongUTF8()},
    {"PureASCIIMacRomanInPlace", 2011.0, "IOService", kCFStringEncodingMacRoman, true, Source::kInPlace, "IOService"},
    {"PureASCIILatin1OnNewHost", 2019.1, "IOUSB", kCFStringEncodingISOLatin1, true, Source::kInPlace, "IOUSB"},
    {"PureASCIIWindowsLatin1", 2013.0, "IOUSB", kCFStringEncodingWindowsLatin1, false, Source::kCopy, "IOUSB"},
    {"PureASCIIUTF8OnNewHost", 2019.1, "IOAudio", kCFStringEncodingUTF8, true, Source::kInPlace, "IOAudio"},
    {"EmptyMacRoman", 2019.1, "", kCFStringEncodingMacRoman, false, Source::kEmptyText, ""},
    {"EmptyUTF8", 2011.0, "", kCFStringEncodingUTF8, true, Source::kEmptyText, ""},
    {"UTF8Below2017InPlace", 2016.4, "caf\xC3\xA9", kCFStringEncodingUTF8, true, Source::kInPlace, "caf\xC3\xA9"},
    {"UTF8Below2017Copied", 2016.4, "caf\xC3\xA9", kCFStringEncodingUTF8, false, Source::kCopy, "caf\xC3\xA9"},
    {"UTF8OnOldestHostInPlace", 2011.0, "caf\xC3\xA9", kCFStringEncodingUTF8, true, Source::kInPlace, "caf\xC3\xA9"},
    // Text tagged ASCII that holds bytes of 0x80 and above fails the ASCII test; below 2017.0 it is
    // read where it lies all the same, as UTF-8 is; from 2017.0 the host cannot give it as UTF-8.
    {"ASCIITaggedHighBytesOn2012InPlace", 2012.0, "caf\xC3\xA9", kCFStringEncodingASCII, true, Source::kInPlace,
     "caf\xC3\xA9"},
    {"ASCIITaggedHighBytesOn2016InPlace", 2016.4, "\xE9t\xE9", kCFStringEncodingASCII, true, Source::kInPlace,
     "\xE9t\xE9"},
    {"ASCIITaggedHighBytesOn2016Copied", 2016.4, "caf\xC3\xA9", kCFStringEncodingASCII, false, Source::kCopy,
     "caf\xC3\xA9"},
    {"ASCIITaggedHighBytesFrom2017", 2017.0, "caf\xC3\xA9", kCFStringEncodingASCII, true, Source::kStringDataRefused,
     ""},
    {"UTF8From2017", 2017.0, "caf\xC3\xA9", kCFStringEncodingUTF8, true, Source::kStringData, "caf\xC3\xA9"},
    {"UTF8From2017NotFollowedByZero", 2019.1, "caf\xC3\xA9", kCFStringEncodingUTF8, false, Source::kStringData,
     "caf\xC3\xA9"},
    {"MacRomanBelow2012Converted", 2011.0, "caf\x8E", kCFStringEncodingMacRoman, true, Source::kConverted,
     "caf\xC3\xA9"},
    {"MacRomanFrom2012", 2012.0, "caf\x8E", kCFStringEncodingMacRoman, true, Source::kStringData, "caf\xC3\xA9"},
    {"Latin1Below2017", 2016.4, "\xE9t\xE9", kCFStringEncodingISOLatin1, true, Source::kStringData,
     "\xC3\xA9t\xC3\xA9"},
    {"WindowsLatin1Converted", 2011.0, "\x80", kCFStringEncodingWindowsLatin1, false, Source::kConverted,
     "\xE2\x82\xAC"},
    {"UTF16Below2012", 2011.0, kUTF16, kCFStringEncodingUnicode, true, Source::kConverted, "hi"},
    {"UTF16From2012", 2012.0, kUTF16, kCFStringEncodingUnicode, true, Source::kStringData, "hi"},
    {"UTF32", 2019.1, std::string("A\0\0\0", 4), kCFStringEncodingUTF32, true, Source::kStringData, "A"},
    {"UnspecifiedPureASCII", 2011.0, "IOService", kTextEncodingUnknown, true, Source::kInPlace, "IOService"},
    {"InvalidUTF8Below2017AsItIs", 2016.4, "\xC3(", kCFStringEncodingUTF8, true, Source::kInPlace, "\xC3("},
    {"InvalidUTF8From2017", 2017.0, "\xC3(", kCFStringEncodingUTF8, true, Source::kStringDataRefused, ""},
    {"EncodingUnknownToTheHostOld", 2011.0, "abc\xE9", kUnknownToTheHost, true, Source::kConversionRefused, ""},
    {"EncodingUnknownToTheHostNew", 2019.1, "abc\xE9", kUnknownToTheHost, true, Source::kStringDataRefused, ""},
};

class ReaderSourceTest : public PluginWithHostTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReaderSourceTest, GetUTF8FindsTheTextWhereItsEncodingAndHostVersionSay) {
  const ReadCase& read = GetParam();
  host::Host& host = StartHost({.version = read.version});
  host::StringRef string = HostText(read.bytes, read.encoding, read.zeroAfter);
  // Taken after the test's own string is made, so that later differences come from the reader
  // alone.
  const size_t liveStrings = host::LiveStringCount();
  {
    rbText reader(AsPluginString(string.get()));
    // The constructor already calls the host, to lock the string and ask for its encoding, so
    // counting starts after it.
    const int callsBefore = ReaderCalls(host);
    HeapCallCounter counter;
    const char* text = reader.GetUTF8();
    const HeapCalls heap = counter.Stop();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), read.utf8);
    // Checked in both directions: a text that should be copied or converted must not point into
    // the host string either.
    EXPECT_EQ(text == TextInStorage(string), read.source == Source::kInPlace);
    // Text not followed by a zero byte is copied, wherever it was found, and four zero bytes
    // follow the copy; only a copy of more than 128 bytes takes a heap block.
    const bool copied = !read.zeroAfter && (read.source == Source::kCopy || read.source == Source::kStringData ||
                                            read.source == Source::kConverted);
    // 128 bytes is the room inside the reader, with the four zeros counted in: 124 + 4 = 128 still
    // fits, 125 + 4 = 129 does not, and the 126 bytes of LongUTF8 need a block of 130.
    const bool onTheHeap = copied && read.utf8.size() + 4 > 128;
    // The braces make a list of one element, the block size, not a vector of that many elements.
    EXPECT_EQ(heap.zeroFilledBlocks, onTheHeap ? std::vector<size_t>{read.utf8.size() + 4} : std::vector<size_t>{});
    if (copied) {
      // Looks past the end of the text, which is allowed only for a copy: text used where it lies
      // promises just one zero byte.
      EXPECT_EQ(std::string(text + read.utf8.size(), 4), std::string(4, '\0'));
    }
    const bool askedForStringData = read.source == Source::kStringData || read.source == Source::kStringDataRefused;
    const bool askedForConversion = read.source == Source::kConverted || read.source == Source::kConversionRefused;
    EXPECT_EQ(host.CallCount("PluginGetStringData"), askedForStringData ? 1 : 0);
    EXPECT_EQ(host.CallCount("REALConvertString"), askedForConversion ? 1 : 0);
    // The string data stays out until the destructor runs, even when its text has been copied
    // because no zero byte followed it.
    EXPECT_EQ(host::OutstandingStringDataCount(), read.source == Source::kStringData ? 1u : 0u);
    // A conversion makes one more host string, which the reader keeps alive because the text lies
    // in it or was copied from it.
    EXPECT_EQ(host::LiveStringCount(), liveStrings + (read.source == Source::kConverted ? 1 : 0));
    if (read.source == Source::kInPlace || read.source == Source::kEmptyText) {
      EXPECT_EQ(ReaderCalls(host), callsBefore) << "no host call past construction";
      EXPECT_TRUE(heap.empty()) << "no heap call";
    }

    // The count is taken anew, so the second call is measured apart from the first.
    const int callsAfterFirst = ReaderCalls(host);
    HeapCallCounter secondCall;
    EXPECT_EQ(reader.GetUTF8(), text) << "the second call gives the same text";
    EXPECT_TRUE(secondCall.Stop().empty());
    EXPECT_EQ(ReaderCalls(host), callsAfterFirst) << "the second call makes no host call";
  }
  // Checked after the scope, when the reader is gone. Data that was refused must not be handed
  // back, so kStringDataRefused expects 0 here.
  EXPECT_EQ(host.CallCount("PluginDisposeStringData"), read.source == Source::kStringData ? 1 : 0);
  // The one lock left is the test's own.
  EXPECT_EQ(host::StringLockCount(string.get()), 1);
}

INSTANTIATE_TEST_SUITE_P(EncodingsAndVersions, ReaderSourceTest, testing::ValuesIn(kReadCases),
                         RowName());

TEST_F(PluginWithHostTest, AReaderOfNullGivesTheEmptyTextWithoutAHostCall) {
  // Started before the reader exists and stopped after its end, so construction and destruction
  // are covered as well.
  HeapCallCounter counter;
  {
    rbText reader(nullptr);
    const char* text = reader.GetUTF8();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, '\0');
  }
  EXPECT_TRUE(counter.Stop().empty());
  EXPECT_EQ(ReaderCalls(CurrentHost()), 0);
}

TEST_F(PluginWithHostTest, TheReaderHoldsALockOfItsOwnUntilItIsDestroyed) {
  host::StringRef string = HostText("IOService", kCFStringEncodingASCII);
  {
    rbText reader(AsPluginString(string.get()));
    // One lock belongs to the test and one to the reader. GetUTF8 must not add a third, since the
    // destructor gives back only one.
    EXPECT_EQ(host::StringLockCount(string.get()), 2);
    reader.GetUTF8();
    EXPECT_EQ(host::StringLockCount(string.get()), 2);
  }
  EXPECT_EQ(host::StringLockCount(string.get()), 1);
}

// A string of unspecified encoding with a byte of 0x80 or above is rebuilt as Mac Roman.
class MacRomanRebuildTest : public PluginWithHostTest, public testing::WithParamInterface<double> {};

TEST_P(MacRomanRebuildTest, TheRebuiltStringIsReadAndReleasedExactlyOnce) {
  host::Host& host = StartHost({.version = GetParam()});
  host::StringRef string = HostText("caf\x8E", kTextEncodingUnknown);
  const size_t liveStrings = host::LiveStringCount();
  {
    rbText reader(AsPluginString(string.get()));
    // The reader swaps strings while it is constructed: it unlocks the one passed in and from then
    // on holds the rebuilt one, so only the test's lock is left here.
    EXPECT_EQ(host::StringLockCount(string.get()), 1) << "the passed string is given up at once";
    EXPECT_EQ(host::LiveStringCount(), liveStrings + 1) << "the rebuilt string";
    EXPECT_EQ(host.CallCount("REALBuildString"), 1);
    // 0x8E is U+00E9 in Mac Roman, which is C3 A9 in UTF-8.
    EXPECT_EQ(std::string(reader.GetUTF8()), "caf\xC3\xA9");
  }
  // On 2011.0 the rebuilt string is converted too, so two extra strings must be gone by now; on
  // the later versions it is only the rebuilt one.
  EXPECT_EQ(host::LiveStringCount(), liveStrings);
}

INSTANTIATE_TEST_SUITE_P(Versions, MacRomanRebuildTest, testing::Values(2011.0, 2016.4, 2019.1));

TEST_F(PluginWithHostTest, ARebuildThatGivesNullLeavesTheEmptyText) {
  host::StringRef string = HostText("caf\x8E", kTextEncodingUnknown);
  CurrentHost().FailCall("REALBuildString", 1);
  rbText reader(AsPluginString(string.get()));
  // The old string is unlocked even though no new one took its place. The reader then holds no
  // string at all and behaves like a reader of null, without further host calls.
  EXPECT_EQ(host::StringLockCount(string.get()), 1) << "the passed string is given up at once";
  const int callsBefore = ReaderCalls(CurrentHost());
  EXPECT_STREQ(reader.GetUTF8(), "");
  EXPECT_EQ(ReaderCalls(CurrentHost()), callsBefore);
}

TEST_F(PluginWithHostTest, StringDataRefusedGivesTheEmptyTextAndNothingToHandBack) {
  host::StringRef string = HostText("caf\xC3\xA9", kCFStringEncodingUTF8);
  CurrentHost().FailCall("PluginGetStringData", 1);
  {
    rbText reader(AsPluginString(string.get()));
    EXPECT_STREQ(reader.GetUTF8(), "");
    EXPECT_STREQ(reader.GetUTF8(), "");
  }
  // Still one call after two reads: the refusal is remembered, and the empty text is given again
  // without asking.
  EXPECT_EQ(CurrentHost().CallCount("PluginGetStringData"), 1);
  EXPECT_EQ(CurrentHost().CallCount("PluginDisposeStringData"), 0);
}

TEST_F(PluginWithHostTest, TheDestructorReleasesTheStringBeforeHandingBackItsData) {
  host::StringRef string = HostText("caf\xC3\xA9", kCFStringEncodingUTF8, false);
  {
    rbText reader(AsPluginString(string.get()));
    reader.GetUTF8();
    // Drops the calls made by the constructor and GetUTF8, so the list compared below holds only
    // what the destructor does. The test's own lock is given up after that comparison.
    ClearInterceptedCalls();
  }
  EXPECT_EQ(InterceptedCalls(), (std::vector<std::string>{"REALUnlockString", "PluginDisposeStringData"}));
}

TEST_F(PluginWithHostTest, AHeapCopyThatCannotBeHadGivesTheEmptyText) {
  host::StringRef string = HostText(kShortestLongText, kCFStringEncodingASCII, false);
  rbText reader(AsPluginString(string.get()));
  // Started after construction, so that the refused block is the one for the copy.
  HeapCallCounter refusingTheCopy(1);
  EXPECT_STREQ(reader.GetUTF8(), "");
  // The refused request is recorded with its size, 125 + 4 = 129 bytes. No shortened copy is given
  // in its place.
  EXPECT_EQ(refusingTheCopy.Stop().zeroFilledBlocks, std::vector<size_t>{kShortestLongText.size() + 4});
}

TEST_F(PluginWithHostTest, AShortCopyLivesInTheReaderAndCannotFail) {
  host::StringRef string = HostText("IOService", kCFStringEncodingASCII, false);
  rbText reader(AsPluginString(string.get()));
  HeapCallCounter refusingAnyBlock(1);
  const char* text = reader.GetUTF8();
  EXPECT_STREQ(text, "IOService");
  EXPECT_TRUE(refusingAnyBlock.Stop().empty());
  // The address lies between the start of the reader and its end, so the text is good only as long
  // as the reader itself lives.
  EXPECT_TRUE(text >= reinterpret_cast<const char*>(&reader) && text < reinterpret_cast<const char*>(&reader + 1))
      << "the copy is inside the reader";
}

struct ForgedLength {
  const char* name;
  double version;
  uint32_t encoding;
  int32_t lengthField;
};

// The rows send a negative length down each route: in place, string data, conversion and the
// unspecified encoding. INT32_MIN is among them because it has no positive counterpart in 32 bits,
// so code that negates the length would not get a usable value.
const ForgedLength kForgedLengths[] = {
    {"ASCII", 2019.1, kCFStringEncodingASCII, -5},
    {"UTF8ReadInPlace", 2016.4, kCFStringEncodingUTF8, -1},
    {"UTF8ThroughStringData", 2019.1, kCFStringEncodingUTF8, -5},
    {"MacRomanConverted", 2011.0, kCFStringEncodingMacRoman, INT32_MIN},
    {"Unspecified", 2011.0, kTextEncodingUnknown, -2},
    {"UTF16", 2011.0, kCFStringEncodingUnicode, -4},
};

class ForgedLengthTest : public PluginWithHostTest, public testing::WithParamInterface<ForgedLength> {};

TEST_P(ForgedLengthTest, ANegativeLengthFieldReadsAsTheEmptyText) {
  StartHost({.version = GetParam().version});
  // Five real bytes, four of them above 0x7F and no zero byte after them. Only the length field is
  // falsified below, so any text that is read would show up as a non-empty result.
  host::StringRef string = HostText("\xC3\xA9t\xC3\xA9", GetParam().encoding, false);
  host::ForgeStringLength(string.get(), GetParam().lengthField);
  rbText reader(AsPluginString(string.get()));
  EXPECT_STREQ(reader.GetUTF8(), "");
}

INSTANTIATE_TEST_SUITE_P(Encodings, ForgedLengthTest, testing::ValuesIn(kForgedLengths),
                         RowName());

TEST_F(PluginWithHostTest, WithoutTheEncodingEntryTheTextIsTakenForSingleBytes) {
  StartHost({.version = 2019.1, .missingEntries = {"REALGetStringEncoding"}});
  host::StringRef string = HostText(kUTF16, kCFStringEncodingUnicode);
  rbText reader(AsPluginString(string.get()));
  // The bytes 'h', 0, 'i', 0 are all below 0x80. With the encoding unknown they pass for ASCII,
  // and the C string ends at the first zero.
  EXPECT_EQ(reader.GetUTF8(), TextInStorage(string)) << "pure ASCII bytes are read in place, up to the zero";
  EXPECT_STREQ(reader.GetUTF8(), "h");
}

struct LackingEntry {
  const char* name;
  double version;
  uint32_t encoding;
  std::set<std::string> missingEntries;
  std::string utf8;
};

// Without the lock entries the text is still found. Without the entry that a route depends on, the
// result is the empty text, not another route: the 2019.1 row does not fall back on the
// conversion, nor the 2011.0 row on the string data.
const LackingEntry kLackingEntries[] = {
    {"NoLockingOfStrings", 2019.1, kCFStringEncodingUTF8, {"REALLockString", "REALUnlockString"}, "\xC3\xA9t\xC3\xA9"},
    {"NoStringData", 2019.1, kCFStringEncodingUTF8, {"PluginGetStringData"}, ""},
    {"NoConversion", 2011.0, kCFStringEncodingISOLatin1, {"REALConvertString"}, ""},
};

class LackingEntryTest : public PluginWithHostTest, public testing::WithParamInterface<LackingEntry> {};

TEST_P(LackingEntryTest, TheReaderGoesOnWithoutIt) {
  const LackingEntry& lacking = GetParam();
  StartHost({.version = lacking.version, .missingEntries = lacking.missingEntries});
  // The same three characters in the encoding of the row: five bytes in UTF-8, three in Latin-1.
  const std::string bytes = lacking.encoding == kCFStringEncodingUTF8 ? "\xC3\xA9t\xC3\xA9" : "\xE9t\xE9";
  host::StringRef string = HostText(bytes, lacking.encoding);
  {
    rbText reader(AsPluginString(string.get()));
    EXPECT_EQ(std::string(reader.GetUTF8()), lacking.utf8);
  }
  // Holds in both situations: the reader's lock was taken and given back, or, without the lock
  // entries, never taken.
  EXPECT_EQ(host::StringLockCount(string.get()), 1);
}

INSTANTIATE_TEST_SUITE_P(MissingEntries, LackingEntryTest, testing::ValuesIn(kLackingEntries),
                         RowName());

}  // namespace
}  // namespace kzr::whitebox
