// Host strings from Core Foundation strings: the text up to the first U+0000 as UTF-8, a stack
// buffer below 100 UTF-16 units, a zero-filled heap block of six bytes per unit from 100, and
// NULL for what cannot be read; the CF string stays the caller's.
#include <CFStandIn.h>

#include <string>
#include <vector>

#include "text/unicode_strings.h"
#include "whitebox/allocation_counter.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

// A CF string of the units that the test releases at the end of its scope.
class CFText {
 public:
  // An empty list of units gives an empty CF string, not null, which the test for unreadable text
  // relies on.
  explicit CFText(const std::vector<UniChar>& units)
      : string_(CFStringCreateWithCharacters(kCFAllocatorDefault, units.data(), static_cast<CFIndex>(units.size()))) {}
  // There is no null check, so the string must have been created; a fault that makes the creation
  // fail may not be armed before a CFText is built.
  ~CFText() { CFRelease(string_); }
  CFText(const CFText&) = delete;
  CFText& operator=(const CFText&) = delete;
  CFStringRef get() const { return string_; }

 private:
  CFStringRef string_;
};

std::vector<UniChar> Repeated(UniChar unit, size_t count) { return std::vector<UniChar>(count, unit); }

class CFStringTextTest : public PluginWithHostTest {};

TEST_F(CFStringTextTest, TextBecomesAUTF8HostString) {
  // Six units become nine bytes: three ASCII letters, two bytes for U+00E9, and four for the pair
  // D83D DE00, which is the one character U+1F600.
  CFText text({'c', 'a', 'f', 0xE9, 0xD83D, 0xDE00});
  REALstring built = CFString2RBString(text.get());
  EXPECT_EQ(BytesOf(built), "caf\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(host::StringEncoding(AsHostString(built)), kCFStringEncodingUTF8);
  EXPECT_EQ(CFGetRetainCount(text.get()), 1);
  Release(built);
}

TEST_F(CFStringTextTest, TheTextEndsAtTheFirstZeroCharacter) {
  CFText text({'a', 'b', 0, 'c', 'd'});
  REALstring built = CFString2RBString(text.get());
  EXPECT_EQ(BytesOf(built), "ab");
  Release(built);
}

struct BufferCase {
  const char* name;
  size_t units;
  UniChar unit;
  std::vector<size_t> zeroFilledBlocks;
};

// The size follows the count of units, not the bytes the text needs: 100 units take 600 bytes
// whether each becomes one byte or three. At 99 units the longest text here is 297 bytes and no
// heap block is expected.
const BufferCase kBufferCases[] = {
    {"NinetyNineUnitsOnTheStack", 99, 'x', {}},
    {"NinetyNineThreeByteUnitsStillFit", 99, 0x20AC, {}},
    {"HundredUnitsInSixHundredHeapBytes", 100, 'x', {600}},
    {"HundredThreeByteUnitsInSixHundredHeapBytes", 100, 0x20AC, {600}},
    {"ThousandUnits", 1000, 0x20AC, {6000}},
};

class CFStringBufferTest : public PluginWithHostTest, public testing::WithParamInterface<BufferCase> {};

TEST_P(CFStringBufferTest, TheBufferLivesWhereTheLengthSays) {
  const BufferCase& buffer = GetParam();
  CFText text(Repeated(buffer.unit, buffer.units));
  // Started after the CF string exists and stopped before the checks, so the blocks noted are
  // those of the conversion alone.
  HeapCallCounter counter;
  REALstring built = CFString2RBString(text.get());
  const HeapCalls calls = counter.Stop();
  EXPECT_EQ(calls.zeroFilledBlocks, buffer.zeroFilledBlocks);
  // Every unit other than 'x' is taken for U+20AC; a row with another unit needs its own UTF-8
  // bytes here.
  const std::string unit = buffer.unit == 'x' ? "x" : "\xE2\x82\xAC";
  std::string expected;
  for (size_t i = 0; i < buffer.units; ++i) expected += unit;
  EXPECT_EQ(BytesOf(built), expected);
  EXPECT_EQ(host::StringEncoding(AsHostString(built)), kCFStringEncodingUTF8);
  Release(built);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CFStringBufferTest, testing::ValuesIn(kBufferCases),
                         RowName());

TEST_F(CFStringTextTest, WhatCannotBeReadGivesNull) {
  EXPECT_EQ(CFString2RBString(nullptr), nullptr);
  CFText empty({});
  EXPECT_EQ(CFString2RBString(empty.get()), nullptr);
  CFText shortText(Repeated('x', 5));
  CFText longText(Repeated('x', 500));
  for (CFStringRef string : {shortText.get(), longText.get()}) {
    // The fault fires once, so it is armed again for each string: 5 units take the stack buffer,
    // 500 the heap block, and both must give NULL when the text cannot be fetched.
    cf::FailCall("CFStringGetCString", 1);
    EXPECT_EQ(CFString2RBString(string), nullptr);
  }
  cf::ClearFaults();
  // The first block asked for is the text buffer of the 500 units, so the conversion has nowhere
  // to put the text.
  HeapCallCounter refusing(1);
  EXPECT_EQ(CFString2RBString(longText.get()), nullptr);
  // The free wrapper does not count null, so zero means that no real block was released after the
  // refusal.
  EXPECT_EQ(refusing.Stop().frees, 0u);
  EXPECT_EQ(CurrentHost().CallCount("REALBuildString"), 0);
}

TEST_F(CFStringTextTest, AnUnpairedSurrogateGivesNull) {
  // 0xD800 opens a surrogate pair but 'b' does not close it, so the text has no UTF-8 form and no
  // host string is asked for.
  CFText text({'a', 0xD800, 'b'});
  EXPECT_EQ(CFString2RBString(text.get()), nullptr);
  EXPECT_EQ(CurrentHost().CallCount("REALBuildString"), 0);
}

}  // namespace
}  // namespace kzr::whitebox
