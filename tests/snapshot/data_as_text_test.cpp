// When ioreg prints data as texts, and what its text then shows of the bytes: printable bytes
// and a few of the Mac's symbols, each text ended by one NUL but the last, two bytes at least;
// the NUL after the last text is what the text cannot show.
#include "snapshot_fixture.h"

#include <snapshot/data_as_text.h>

namespace kzr::snapshot_test {
namespace {

struct DataCase {
  const char* name;
  std::string bytes;
  bool texts;
  std::string shown;  // ShownBytes
};

void PrintTo(const DataCase& data, std::ostream* out) { *out << data.name; }

const DataCase kData[] = {
    {"OneText", "pci8086", true, "pci8086"},
    {"OneTextWithItsNul", std::string("pci8086\0", 8), true, "pci8086"},
    {"TwoNulsAfterTheText", std::string("pr\0\0", 4), false, std::string("pr\0\0", 4)},
    {"TwoTexts", std::string("a\0bc\0", 5), true, std::string("a\0bc", 4)},
    {"QuotesInside", "<integer size=\"64\">", true, "<integer size=\"64\">"},
    {"OneSymbolInFive", "abcd\x8e", true, "abcd\x8e"},
    {"OneSymbolInFour", "abc\x8e", false, "abc\x8e"},
    {"TheEndingNulCountsAsNormal", std::string("abc\x8e\0", 5), true, "abc\x8e"},
    {"ByteFF", "abcdefgh\xff", false, "abcdefgh\xff"},
    {"OneByte", "a", false, "a"},
    {"OneByteAndItsNul", std::string("a\0", 2), true, "a"},
    {"LeadingNul", std::string("\0ab", 3), false, std::string("\0ab", 3)},
    {"AllNuls", std::string("\0\0\0\0", 4), false, std::string("\0\0\0\0", 4)},
    {"EmptyTextBetween", std::string("a\0\0b", 4), false, std::string("a\0\0b", 4)},
    {"ControlByte", "ab\x01", false, "ab\x01"},
    {"Tab", "a\tb", false, "a\tb"},
    {"Empty", "", false, ""},
};

class DataAsTextTest : public SnapshotTest, public testing::WithParamInterface<DataCase> {};

TEST_P(DataAsTextTest, IsShownAsIoregShowsIt) {
  EXPECT_EQ(snapshot::IsShownAsTexts(GetParam().bytes), GetParam().texts);
  EXPECT_EQ(snapshot::ShownBytes(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Bytes, DataAsTextTest, testing::ValuesIn(kData),
                         [](const testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
