// Text dumps that hold less than the registry still load, with a warning: one that ioreg
// clipped at 80 columns keeps every entry, each clipped value marked with ioreg's "$" (never
// loaded as a shorter value), and one cut off anywhere loads everything before the cut but the
// entry being read there.
#include "sample_description.h"
#include "snapshot_fixture.h"

#include <snapshot/data_as_text.h>
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>

#include <algorithm>
#include <sstream>
#include <tuple>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyDictionary;
using snapshot::PropertyValue;
using snapshot::RegistryModel;

bool Marked(const std::string& text) { return !text.empty() && text.back() == '$'; }

// A clipped text: what ioreg showed of the whole one, "$" in place of the rest.
bool ClippedFrom(const std::string& clipped, const std::string& whole) {
  return Marked(clipped) && whole.compare(0, clipped.size() - 1, clipped, 0, clipped.size() - 1) == 0;
}

// A member read from the clipped dump: the whole one, or its key or value marked as clipped.
bool MemberReadsAsShownOf(const std::pair<std::string, PropertyValue>& read, const std::pair<std::string, PropertyValue>& whole) {
  if (read == whole) return true;
  const std::string* value = read.second.As<std::string>();
  if (Marked(read.first)) return ClippedFrom(read.first, whole.first) && value && *value == "$";
  if (read.first != whole.first || !value || !Marked(*value)) return false;
  const std::string* wholeText = whole.second.As<std::string>();
  return !wholeText || ClippedFrom(*value, "\"" + *wholeText);
}

size_t Columns(const std::string& line) {
  return static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<uint8_t>(c) & 0xC0) != 0x80; }));
}

// The registry with its data as the text form shows it (how many NULs end a text it cannot tell).
RegistryModel AtTextPrecision(RegistryModel model) {
  for (snapshot::ModelEntry& entry : model.entries) snapshot::CutToTextPrecision(entry.properties);
  return model;
}

class PartialTextTest : public SnapshotTest {
 protected:
  RegistryModel Read(const std::string& text, std::vector<std::string>& warnings) {
    RegistryModel model;
    const std::optional<std::string> error = snapshot::ReadSnapshots({{WriteTempFile("dump.txt", text), ""}}, model, &warnings);
    EXPECT_FALSE(error) << *error;
    return AtTextPrecision(std::move(model));
  }

  const RegistryModel sample_ = AtTextPrecision(gen::MakeSampleRegistry());
  const std::string text_ = *snapshot::IoregTextBytes(sample_, "IOService");
};

TEST_F(PartialTextTest, ClippedAt80ColumnsKeepsEveryEntryAndMarksWhatIsClipped) {
  const std::string clipped = *snapshot::IoregTextBytes(sample_, "IOService", {80});
  std::istringstream lines(clipped);
  size_t clippedLines = 0;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_LE(Columns(line), 80u) << line;
    clippedLines += Marked(line);
  }
  ASSERT_GT(clippedLines, 20u);
  std::vector<std::string> warnings;
  const RegistryModel read = Read(clipped, warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(std::to_string(clippedLines) + " lines are clipped at ioreg's width"), std::string::npos) << warnings[0];
  const std::vector<WalkedEntry> walk = WalkModel(read, "IOService"), wholeWalk = WalkModel(sample_, "IOService");
  ASSERT_EQ(walk.size(), wholeWalk.size());
  size_t markedMembers = 0;
  for (size_t i = 0; i < walk.size(); ++i) {
    SCOPED_TRACE(wholeWalk[i].name);
    EXPECT_EQ(walk[i].depth, wholeWalk[i].depth);
    EXPECT_EQ(walk[i].childCount, wholeWalk[i].childCount);
    EXPECT_TRUE(walk[i].name == wholeWalk[i].name || ClippedFrom(walk[i].name, wholeWalk[i].name)) << walk[i].name;
    EXPECT_TRUE(walk[i].className == wholeWalk[i].className || ClippedFrom(walk[i].className, wholeWalk[i].className)) << walk[i].className;
  }
  for (snapshot::EntryIndex e = 0; e < sample_.entries.size(); ++e) {
    const auto found = std::find_if(read.entries.begin(), read.entries.end(), [&](const auto& entry) { return entry.id == sample_.entries[e].id; });
    if (found == read.entries.end()) continue;  // not in IOService
    const PropertyDictionary& members = *found->properties.As<PropertyDictionary>();
    const PropertyDictionary& whole = *sample_.entries[e].properties.As<PropertyDictionary>();
    ASSERT_EQ(members.size(), whole.size()) << sample_.entries[e].name;
    for (size_t m = 0; m < members.size(); ++m) {
      EXPECT_TRUE(MemberReadsAsShownOf(members[m], whole[m])) << sample_.entries[e].name << ": " << members[m].first;
      markedMembers += !(members[m] == whole[m]);
    }
  }
  EXPECT_GT(markedMembers, 10u);
}

// Where a dump is cut (in the lines of one entry), and what the warning then says.
struct CutCase {
  const char* name;
  int line;      // the line after the entry's line that the cut falls in (0: the entry line; -1: the
                 // line after the entry's own lines, which is not read)
  bool midLine;  // inside the line (past its drawing), else after its line end
  const char* warning;
};

void PrintTo(const CutCase& cut, std::ostream* out) { *out << cut.name; }

const char kCutEntry[] = "SampleBattery";

const CutCase kCuts[] = {
    {"InsideAPropertyLine", 2, true, "the file is cut off inside the properties of \"SampleBattery\""},
    {"AfterAPropertyLine", 2, false, "the tree ends inside the properties of \"SampleBattery\""},
    {"InsideAnEntryLine", 0, true, "the file is cut off inside this entry line"},
    {"AfterAllLinesOfAnEntry", -1, false, "the tree ends before the entries that the drawing of line"},
};

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class CutTextTest : public PartialTextTest, public testing::WithParamInterface<CutCase> {};

TEST_P(CutTextTest, LoadsWhatComesBeforeTheCutButTheEntryBeingRead) {
  const CutCase& cut = GetParam();
  const std::vector<std::string> lines = LinesOf(text_);
  const auto isEntryLine = [](const std::string& line) { return line.find("+-o ") != std::string::npos; };
  const size_t entry = static_cast<size_t>(std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                                             return line.find(std::string("+-o ") + kCutEntry + "  ") != std::string::npos;
                                           }) - lines.begin());
  ASSERT_LT(entry, lines.size());
  const size_t next = static_cast<size_t>(std::find_if(lines.begin() + entry + 1, lines.end(), isEntryLine) - lines.begin());
  const size_t cutLine = cut.line < 0 ? next : entry + cut.line;  // index of the line the cut falls in or before
  std::string text;
  for (size_t i = 0; i < cutLine; ++i) text += lines[i] + "\n";
  if (cut.midLine) text += lines[cutLine].substr(0, lines[cutLine].find_first_of("+\"") + 6);  // a few characters past the drawing
  if (!cut.midLine && cut.line >= 0) text += lines[cutLine] + "\n";
  std::vector<std::string> warnings;
  const RegistryModel read = Read(text, warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(cut.warning), std::string::npos) << warnings[0];
  const size_t warnedLine = cut.line < 0 ? cutLine : cutLine + 1;
  EXPECT_EQ(warnings[0].rfind(TempPath("dump.txt") + ": line " + std::to_string(warnedLine) + ": ", 0), 0u) << warnings[0];
  const size_t kept = static_cast<size_t>(std::count_if(lines.begin(), lines.begin() + (cut.line < 0 ? next : entry), isEntryLine));
  const std::vector<WalkedEntry> walk = WalkModel(read, "IOService"), wholeWalk = WalkModel(sample_, "IOService");
  ASSERT_EQ(walk.size(), kept);
  for (size_t i = 0; i < kept; ++i) {
    EXPECT_EQ(std::tie(walk[i].depth, walk[i].name, walk[i].className), std::tie(wholeWalk[i].depth, wholeWalk[i].name, wholeWalk[i].className));
  }
  for (const snapshot::ModelEntry& loaded : read.entries) {
    const auto whole = std::find_if(sample_.entries.begin(), sample_.entries.end(), [&](const auto& e) { return e.id == loaded.id; });
    ASSERT_NE(whole, sample_.entries.end());
    EXPECT_EQ(loaded.properties, whole->properties) << loaded.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutTextTest, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(PartialTextTest, CutInsideATextOverSeveralLinesLeavesItsEntryOut) {
  const std::string text =
      "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  | }\n  | \n"
      "  +-o A  <class IOService, id 0x2, retain 4>\n      {\n        \"Version\" = \"vendorid: 0x14e4\ndevicei";
  std::vector<std::string> warnings;
  const RegistryModel read = Read(text, warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(": line 8: the file is cut off inside the properties of \"A\" (line 5), which is left out"), std::string::npos)
      << warnings[0];
  EXPECT_EQ(read.entries.size(), 1u);
  const snapshot::PlanePlace* root = read.FindPlace(read.root, 0);
  EXPECT_TRUE(!root || root->children.empty());
}

}  // namespace
}  // namespace kzr::snapshot_test
