// Text that holds no `ioreg` tree, or a tree whose drawing, braces or entry lines are broken, ends
// the load with one message "<file>: line N: <what is wrong>" and leaves the registry as it was.
// (A value that cannot be read loads as its text: text_quirks_test.cpp; text around a tree, which
// no line of it can be, is left out: text_around_tree_test.cpp.)
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

namespace kzr::snapshot_test {
namespace {

const std::string kRoot = "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n";

// `drawing` is what stands left of "+-o", two columns for each level. The number is written in
// decimal after "0x", so values up to 9 mean what they say, while 10 would be read as 16.
std::string Entry(const std::string& drawing, const std::string& name, int id) {
  return drawing + "+-o " + name + "  <class IOService, id 0x" + std::to_string(id) + ", registered, matched, active, busy 0, retain 4>\n";
}

// The root (lines 1 to 4) with one child "A" (line 5), then `lines` from line 6 on.
std::string RootWithA(const std::string& lines) { return kRoot + "  | {\n  | }\n  | \n" + Entry("  ", "A", 2) + lines; }

// The text is a std::string because most rows are joined from the helpers, and the phrase begins
// with "line" since the test compares it right after the path.
struct BadTextCase {
  const char* name;
  std::string text;
  const char* phrase;  // with the line number
};

void PrintTo(const BadTextCase& bad, std::ostream* out) { *out << bad.name; }

const BadTextCase kCases[] = {
    {"EntryTwoLevelsDown", kRoot + Entry("    ", "A", 2), "line 2: broken tree drawing: the entry is more than one level below"},
    {"BarThatStops", kRoot + Entry("  ", "A", 2) + Entry("  | ", "B", 3) + Entry("    ", "C", 4),
     "line 4: broken tree drawing: a blank where line 3 has a \"|\""},
    {"SiblingDrawnAsLast", kRoot + Entry("  ", "A", 2) + "      {\n      }\n" + Entry("  ", "B", 3),
     "line 5: broken tree drawing: line 3 draws no later sibling, but this entry is one"},
    {"ChildrenThatNeverCome", kRoot + Entry("  ", "A", 2) + "  | | {\n  | | }\n" + Entry("  ", "B", 3),
     "line 5: broken tree drawing: line 3 draws children that never come"},
    {"ChildWhereNoneIsDrawn", kRoot + Entry("  ", "A", 2) + "      {\n      }\n" + Entry("    ", "B", 3),
     "line 5: broken tree drawing: line 3 draws no children, but this entry is one"},
    {"SiblingThatNeverComes", kRoot + Entry("  ", "A", 2) + Entry("  | ", "B", 3) + "+-o Other  <class IOService, id 0x9, retain 1>\n",
     "line 4: broken tree drawing: line 3 draws a later sibling that never comes"},
    {"PropertyAtAnotherDepth", RootWithA("      {\n          \"a\" = 1\n      }\n"), "line 7: broken tree drawing: the line does not stand where"},
    {"UnclosedBrace", RootWithA("      {\n        \"a\" = 1\n") + Entry("  ", "B", 3), "line 8: the properties of \"A\" (line 5) are not closed with \"}\""},
    {"ChildUnderOpenBrace", RootWithA("    | {\n    |   \"a\" = 1\n") + Entry("    ", "B", 3) + "        {\n        }\n",
     "line 8: the properties of \"A\" (line 5) are not closed with \"}\""},
    {"CloseWithoutOpen", RootWithA("      }\n"), "line 6: \"}\" without \"{\""},
    {"SecondOpen", RootWithA("      {\n      {\n"), "line 7: a second \"{\" for one entry"},
    {"PropertyOutsideTheBraces", RootWithA("        \"a\" = 1\n"), "line 6: a property line outside \"{\" and \"}\""},
    {"NoEntry", "IOService:\n  | {\n", "line 2: the text holds no entry of an ioreg tree"},
    {"NoEqualsSign", RootWithA("      {\n        \"a\" 1\n      }\n"), "line 7: a property line without \" = \""},
    {"EntryLineWithoutClass", kRoot + "  +-o A\n", "line 2: an entry line without \"<class ...>\""},
    {"EntryLineOfNothing", kRoot + "  +-o \n", "line 2: an entry line without \"<class ...>\""},
    {"BadId", kRoot + "  +-o A  <class IOService, id 0xZZ, retain 4>\n", "line 2: an entry line with a bad \"id \" attribute"},
    {"SecondTreeOfOnePlane", kRoot + "+-o Root  <class IORegistryEntry, id 0x100000200, retain 15>\n", "line 2: plane IOService is given twice"},
    {"TwoEntriesOfOneId", kRoot + Entry("  ", "A", 2) + Entry("  ", "B", 2), "line 3: two entries have ID 2: \"A\" and \"B\""},
    {"PlaneTwice", "IOService:\n" + kRoot + "IODeviceTree:\n" + kRoot + "IOService:\n" + kRoot, "line 5: plane IOService is given twice"},
};

class BadTextTest : public SnapshotTest, public testing::WithParamInterface<BadTextCase> {};

TEST_P(BadTextTest, IsRefusedWithItsLineAndKeepsTheRegistry) {
  // The good text goes through the same text reader, so a failure here points at the reader or
  // writer and not at the bad case.
  ASSERT_FALSE(snapshot::LoadSnapshots({{WriteTempFile("good.txt", *snapshot::IoregTextBytes(snapshot::MakeSyntheticRegistry({40, 3, 0, 0}), "IOService")), ""}}));
  const std::string path = WriteTempFile("bad.txt", GetParam().text);
  std::vector<std::string> warnings;
  const std::optional<std::string> error = snapshot::LoadSnapshots({{path, ""}}, &warnings);
  ASSERT_TRUE(error.has_value());
  // The phrase must follow the path and ": " directly, so a wrong line number fails even when the
  // rest of the message is right.
  EXPECT_EQ(error->rfind(path + ": " + GetParam().phrase, 0), 0u) << *error;
  EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
  // A load that had installed the bad tree, even in part, would change this count.
  EXPECT_EQ(kzr::iokit::EntryCount(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Texts, BadTextTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadTextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
