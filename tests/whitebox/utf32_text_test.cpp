// UTF-32 text on hosts below 2013.0: the transcoding to UTF-16 (surrogate values dropped, values
// past U+10FFFF replaced, zero code points kept, trailing bytes ignored) and where its buffer
// lives (the stack up to 799 input bytes, a zero-filled heap block above); from 2013.0 the host
// gets the code points as they are.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "text/unicode_strings.h"
#include "text/utf32_text.h"
#include "whitebox/allocation_counter.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

std::string BytesOfCodePoints(const std::vector<uint32_t>& codePoints) {
  std::string bytes(codePoints.size() * 4, '\0');
  if (!codePoints.empty()) std::memcpy(bytes.data(), codePoints.data(), bytes.size());
  return bytes;
}

struct TranscodingCase {
  const char* name;
  std::vector<uint32_t> codePoints;
  std::vector<uint16_t> units;  // written before the zero unit
};

const TranscodingCase kTranscodingCases[] = {
    {"LatinLetter", {0x41}, {0x0041}},
    {"SurrogateValuesDropped", {0xD800, 0xDBFF, 0xDC00, 0xDFFF}, {}},
    {"NeighboursOfTheSurrogatesKept", {0xD7FF, 0xE000, 0xFFFF}, {0xD7FF, 0xE000, 0xFFFF}},
    {"Emoji", {0x1F600}, {0xD83D, 0xDE00}},
    {"FirstAndLastSupplementary", {0x10000, 0x10FFFF}, {0xD800, 0xDC00, 0xDBFF, 0xDFFF}},
    {"PastTheLastCodePoint", {0x110000, 0xFFFFFFFF}, {0xFFFD, 0xFFFD}},
    {"ZeroCodePointsKept", {0x41, 0, 0, 0x42}, {0x0041, 0, 0, 0x0042}},
    {"TheEdgeCaseTogether", {0x41, 0xD800, 0x1F600, 0x110000}, {0x0041, 0xD83D, 0xDE00, 0xFFFD}},
};

class TranscodingTest : public testing::TestWithParam<TranscodingCase> {};

TEST_P(TranscodingTest, WritesTheUnitsAndAZeroUnit) {
  const TranscodingCase& transcoding = GetParam();
  const std::string input = BytesOfCodePoints(transcoding.codePoints);
  // Poisoned so that units not written show; one unaligned byte in front.
  std::vector<uint16_t> units(TranscodedUnitCapacity(transcoding.codePoints.size()), 0xEEEE);
  std::string unaligned = " " + input;
  const size_t written = TranscodeUTF32ToUTF16(unaligned.data() + 1, transcoding.codePoints.size(), units.data());
  ASSERT_EQ(written, transcoding.units.size());
  EXPECT_EQ(std::vector<uint16_t>(units.begin(), units.begin() + written), transcoding.units);
  EXPECT_EQ(units[written], 0);
}

INSTANTIATE_TEST_SUITE_P(CodePoints, TranscodingTest, testing::ValuesIn(kTranscodingCases),
                         RowName());

class UTF32OnOlderHostTest : public PluginWithHostTest {
 protected:
  void SetUp() override {
    PluginWithHostTest::SetUp();
    StartHost({.version = 2012.0});
  }
};

TEST_F(UTF32OnOlderHostTest, TheEdgeCaseReachesTheHostAsFourUTF16Units) {
  const std::string input = BytesOfCodePoints({0x41, 0xD800, 0x1F600, 0x110000});
  REALstring built = REALBuildUnicodeString(input.data(), 16, kCFStringEncodingUTF32);
  EXPECT_EQ(BytesOf(built), "A\xF0\x9F\x98\x80\xEF\xBF\xBD");
  EXPECT_EQ(host::StringEncoding(AsHostString(built)), kCFStringEncodingUTF8);
  Release(built);
}

TEST_F(UTF32OnOlderHostTest, TrailingBytesAreIgnored) {
  const std::string input = BytesOfCodePoints({0x41, 0x42});
  struct Trailing {
    long long byteLength;
    std::string text;
  };
  for (const Trailing& trailing : {Trailing{5, "A"}, Trailing{6, "A"}, Trailing{7, "A"}, Trailing{3, ""}}) {
    REALstring built = REALBuildUnicodeString(input.data(), trailing.byteLength, kCFStringEncodingUTF32);
    ASSERT_NE(built, nullptr) << trailing.byteLength << " bytes: the host builds from what is left, even nothing";
    EXPECT_EQ(BytesOf(built), trailing.text) << trailing.byteLength << " bytes";
    Release(built);
  }
}

// The zero-filled blocks asked for while building `byteLength` bytes of U+0041 code points.
std::vector<size_t> ZeroFilledBlocksFor(long long byteLength, REALstring* built, size_t failingBlock = 0) {
  const std::string input = BytesOfCodePoints(std::vector<uint32_t>(static_cast<size_t>(byteLength + 3) / 4, 0x41));
  HeapCallCounter counter(failingBlock);
  *built = REALBuildUnicodeString(input.data(), byteLength, kCFStringEncodingUTF32);
  return counter.Stop().zeroFilledBlocks;
}

TEST_F(UTF32OnOlderHostTest, UpTo799BytesTheBufferIsOnTheStack) {
  REALstring built = nullptr;
  EXPECT_TRUE(ZeroFilledBlocksFor(799, &built).empty());
  EXPECT_EQ(BytesOf(built), std::string(199, 'A'));
  Release(built);
}

TEST_F(UTF32OnOlderHostTest, From800BytesTheBufferIsAZeroFilledHeapBlockForTwoUnitsPerCodePoint) {
  REALstring built = nullptr;
  EXPECT_EQ(ZeroFilledBlocksFor(800, &built), std::vector<size_t>{(2 * 200 + 1) * 2});
  EXPECT_EQ(BytesOf(built), std::string(200, 'A'));
  Release(built);
}

// Code points beyond the basic plane take two units each: the buffers are full, the stack's 399
// units with 199 of them and their terminator, the heap block's 401 with 200.
TEST_F(UTF32OnOlderHostTest, TwoUnitsForEveryCodePointFillTheBuffersToTheirEnd) {
  for (const size_t codePoints : {size_t(199), size_t(200)}) {
    SCOPED_TRACE(codePoints);
    const std::string input = BytesOfCodePoints(std::vector<uint32_t>(codePoints, 0x1F600));
    HeapCallCounter counter;
    REALstring built = REALBuildUnicodeString(input.data(), static_cast<long long>(input.size()), kCFStringEncodingUTF32);
    EXPECT_EQ(counter.Stop().zeroFilledBlocks,
              codePoints == 199 ? std::vector<size_t>{} : std::vector<size_t>{(2 * 200 + 1) * 2});
    std::string expected;
    for (size_t i = 0; i < codePoints; ++i) expected += "\xF0\x9F\x98\x80";
    EXPECT_EQ(BytesOf(built), expected);
    EXPECT_EQ(host::StringEncoding(AsHostString(built)), kCFStringEncodingUTF8);
    Release(built);
  }
}

TEST_F(UTF32OnOlderHostTest, WithoutTheHeapBlockTheResultIsNullAndTheHostIsNotCalled) {
  REALstring built = nullptr;
  ZeroFilledBlocksFor(800, &built, 1);
  EXPECT_EQ(built, nullptr);
  EXPECT_EQ(CurrentHost().CallCount("REALBuildStringWithEncoding"), 0);
  EXPECT_TRUE(CurrentHost().TakeExceptions().empty());
}

// From 2013.0 the host gets the code points as they are: a surrogate value, which the
// transcoding drops, reaches the host's own conversion, which refuses it.
TEST_F(PluginWithHostTest, From2013TheHostConvertsTheCodePointsItself) {
  const std::string input = BytesOfCodePoints({0x41, 0xD800});
  StartHost({.version = 2013.0});
  EXPECT_EQ(REALBuildUnicodeString(input.data(), 8, kCFStringEncodingUTF32), nullptr);
  StartHost({.version = 2012.0});
  REALstring transcoded = REALBuildUnicodeString(input.data(), 8, kCFStringEncodingUTF32);
  EXPECT_EQ(BytesOf(transcoded), "A");
  Release(transcoded);
}

}  // namespace
}  // namespace kzr::whitebox
