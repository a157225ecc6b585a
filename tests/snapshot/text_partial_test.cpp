// Text dumps that hold less than the registry still load, with a warning: one that ioreg
// clipped at 80 columns keeps every entry, each clipped value marked with ioreg's "$" (never
// loaded as a shorter value), and one cut off anywhere loads everything before the cut and the
// entry being read there, marked clipped, with what it shows of its entry line or properties.
// One that holds no whole entry before its cut is refused.
#include "sample_description.h"
#include "snapshot_fixture.h"
#include "support/text_lines.h"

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

// Where a dump is cut (in the lines of one entry), and what the load then says.
struct CutCase {
  const char* name;
  const char* entry;  // the entry whose lines the cut falls in
  int line;           // the line after the entry's line that the cut falls in (0: the entry line; -1: the
                      // line after the entry's own lines, which is not read)
  int kept;           // the bytes of that line kept past its drawing; -1: the whole line with its line end
  const char* said;   // the warning, or where `refused`, the whole message after "<file>: "
  bool refused = false;
  // The entry the cut entry line is kept as, marked clipped (its name and class); null: none.
  const char* clippedName = nullptr;
  const char* clippedClass = nullptr;
  // Where the cut falls in the entry's properties, which keep it, marked clipped: how many of
  // its properties it keeps whole (-1: the cut is elsewhere), and the one it ends inside, as a
  // line that ioreg clipped there (its key and the text shown; null: none).
  int wholeProperties = -1;
  const char* cutKey = nullptr;
  const char* cutText = nullptr;
};

void PrintTo(const CutCase& cut, std::ostream* out) { *out << cut.name; }

const char kBattery[] = "SampleBattery";
const char kPlatform[] = "SampleBook1,1";
const char kStick[] = "USB-Stick \u201eReise\u201c@14320000";  // "USB-Stick „Reise“"
const char kInsideLine[] = "cut off inside this entry line: the entry keeps what it shows, marked clipped";
const char kInsideBattery[] = "cut off inside the properties of \"SampleBattery\" (line 2107): the entry keeps those shown whole, marked clipped";

const CutCase kCuts[] = {
    {"InsideAKey", kBattery, 2, 6, "cut off inside the properties of \"SampleBattery\" (line 2107): the entry keeps those shown whole, "
                                   "marked clipped, and \"Curre$\" as the text shown",
     false, nullptr, nullptr, 0, "Curre$", "$"},
    {"AfterAKey", kBattery, 3, 14, "cut off inside the properties of \"SampleBattery\" (line 2107): the entry keeps those shown whole, "
                                   "marked clipped, and \"MaxCapacity\" as the text shown",
     false, nullptr, nullptr, 1, "MaxCapacity", "$"},
    {"InsideAValue", kBattery, 3, 18, kInsideBattery, false, nullptr, nullptr, 1, "MaxCapacity", "52$"},
    {"BeforeALineEnd", kBattery, 3, 20, kInsideBattery, false, nullptr, nullptr, 1, "MaxCapacity", "5280$"},
    {"AfterAPropertyLine", kBattery, 2, -1, kInsideBattery, false, nullptr, nullptr, 1},
    {"InsideTheDrawingOfAPropertyLine", kBattery, 4, 0, kInsideBattery, false, nullptr, nullptr, 2},
    {"AfterTheOpeningBrace", kBattery, 1, -1, kInsideBattery, false, nullptr, nullptr, 0},
    {"AfterAllLinesOfAnEntry", kBattery, -1, -1, "the tree ends before the entries that the drawing of line"},
    {"AtTheEntryMarker", kBattery, 0, 1, kInsideLine, false, "$", "$"},
    {"AfterTheEntryMarker", kBattery, 0, 4, kInsideLine, false, "$", "$"},
    {"InsideTheName", kBattery, 0, 10, kInsideLine, false, "Sample$", "$"},
    {"AfterTheName", kBattery, 0, 21, kInsideLine, false, "SampleBattery", "$"},
    {"InsideTheClass", kBattery, 0, 32, kInsideLine, false, "SampleBattery", "Sample$"},
    {"InsideTheAttributes", kBattery, 0, 63, kInsideLine, false, "SampleBattery", "SampleBattery"},
    {"InsideACharacterOfTheName", kStick, 0, 15, kInsideLine, false, "USB-Stick $", "$"},
    {"InsideTheRootLine", "Root", 0, 12, "no whole entry before line 1 (the file is cut off)", true},
    {"InsideTheRootProperties", "Root", 1, -1, "no whole entry before line 2 (the file is cut off)", true},
    {"RootWholeCutInsideThePlatformLine", kPlatform, 0, 8, kInsideLine, false, "Samp$", "$"},
    {"RootWholeCutInsideThePlatformProperties", kPlatform, 2, 12,
     "cut off inside the properties of \"SampleBook1,1\" (line 5): the entry keeps those shown whole, marked clipped, and \"model\" as the text shown",
     false, nullptr, nullptr, 0, "model", "<\"$"},
};

class CutTextTest : public PartialTextTest, public testing::WithParamInterface<CutCase> {};

// Everything before the cut loads as the whole dump has it, and the entry being read there too:
// with what its entry line shows where the cut falls there, with the properties whose lines are
// whole (and the one the cut falls in as ioreg would have clipped it there) where it falls in
// its properties, marked clipped either way; a dump that holds no whole entry before its cut is
// refused.
TEST_P(CutTextTest, LoadsWhatComesBeforeTheCut) {
  const CutCase& cut = GetParam();
  const std::vector<std::string> lines = Lines(text_);
  const auto isEntryLine = [](const std::string& line) { return line.find("+-o ") != std::string::npos; };
  const size_t entry = static_cast<size_t>(std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                                             return line.find(std::string("+-o ") + cut.entry + "  ") != std::string::npos;
                                           }) - lines.begin());
  ASSERT_LT(entry, lines.size());
  const size_t next = static_cast<size_t>(std::find_if(lines.begin() + entry + 1, lines.end(), isEntryLine) - lines.begin());
  const size_t cutLine = cut.line < 0 ? next : entry + cut.line;  // index of the line the cut falls in or before
  std::string text;
  for (size_t i = 0; i < cutLine; ++i) text += lines[i] + "\n";
  const size_t drawing = lines[cutLine].find_first_of("+\"");
  const std::string cutText = cut.kept < 0 ? "" : lines[cutLine].substr(0, drawing + cut.kept);
  text += cut.kept < 0 && cut.line >= 0 ? lines[cutLine] + "\n" : cutText;
  const size_t warnedLine = cut.line < 0 ? cutLine : cutLine + 1;
  std::vector<std::string> warnings;
  RegistryModel read;
  const std::optional<std::string> error = snapshot::ReadSnapshots({{WriteTempFile("dump.txt", text), ""}}, read, &warnings);
  if (cut.refused) {
    EXPECT_EQ(error, TempPath("dump.txt") + ": " + cut.said);
    return;
  }
  ASSERT_FALSE(error) << *error;
  read = AtTextPrecision(std::move(read));
  ASSERT_EQ(warnings.size(), 1u) << warnings.front();
  EXPECT_EQ(warnings[0].rfind(TempPath("dump.txt") + ": line " + std::to_string(warnedLine) + ": " + cut.said, 0), 0u) << warnings[0];
  const bool keptByProperties = cut.wholeProperties >= 0;
  const size_t kept = static_cast<size_t>(std::count_if(lines.begin(), lines.begin() + (cut.line < 0 ? next : entry), isEntryLine));
  const std::vector<WalkedEntry> walk = WalkModel(read, "IOService"), wholeWalk = WalkModel(sample_, "IOService");
  ASSERT_EQ(walk.size(), kept + (cut.clippedName || keptByProperties ? 1 : 0));
  for (size_t i = 0; i < walk.size(); ++i) {
    if (i == kept && !keptByProperties) continue;  // the entry whose line is cut
    EXPECT_EQ(std::tie(walk[i].depth, walk[i].name, walk[i].className), std::tie(wholeWalk[i].depth, wholeWalk[i].name, wholeWalk[i].className));
  }
  const auto none = static_cast<snapshot::EntryIndex>(read.entries.size());
  const snapshot::EntryIndex clipped = walk.size() > kept ? EntriesInWalk(read, "IOService").back() : none;
  for (snapshot::EntryIndex e = 0; e < read.entries.size(); ++e) {
    if (e == clipped) continue;
    const auto whole = std::find_if(sample_.entries.begin(), sample_.entries.end(), [&](const auto& w) { return w.id == read.entries[e].id; });
    ASSERT_NE(whole, sample_.entries.end()) << read.entries[e].name;
    EXPECT_EQ(read.entries[e].properties, whole->properties) << read.entries[e].name;
  }
  if (clipped == none) return;
  const snapshot::PlanePlace* place = read.FindPlace(clipped, 0);
  ASSERT_TRUE(place && place->showings.size() == 1);
  const snapshot::Showing& showing = place->showings[0];
  const PropertyDictionary& properties = *read.entries[clipped].properties.As<PropertyDictionary>();
  if (!keptByProperties) {
    EXPECT_EQ(std::tie(walk.back().depth, walk.back().name, walk.back().className), std::tie(wholeWalk[kept].depth, cut.clippedName, cut.clippedClass));
    EXPECT_EQ(showing.line, cutText.substr(cutText.find('+')));
    EXPECT_TRUE(showing.cutOff);
    EXPECT_FALSE(showing.end);
    EXPECT_TRUE(properties.empty());
    return;
  }
  EXPECT_FALSE(showing.cutOff);
  EXPECT_EQ(showing.line, lines[entry].substr(lines[entry].find("+-o ") + 4));
  ASSERT_TRUE(showing.end);
  EXPECT_EQ(showing.end->shown, snapshot::DumpEnd::kProperties);
  EXPECT_EQ(showing.end->propertyLine, cut.kept < 0 ? "" : cutText.substr(drawing));
  const auto whole = std::find_if(sample_.entries.begin(), sample_.entries.end(), [&](const auto& w) { return w.id == read.entries[clipped].id; });
  ASSERT_NE(whole, sample_.entries.end());
  PropertyDictionary expected(whole->properties.As<PropertyDictionary>()->begin(),
                              whole->properties.As<PropertyDictionary>()->begin() + cut.wholeProperties);
  if (cut.cutKey) expected.emplace_back(cut.cutKey, PropertyValue(std::string(cut.cutText)));
  EXPECT_EQ(properties, expected);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutTextTest, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// A text over several lines that the file ends inside: the entry keeps the property with the
// text shown, "$" added; where the file ends at the end of one of its lines, that line is whole.
TEST_F(PartialTextTest, CutInsideATextOverSeveralLinesKeepsItsEntryWithTheTextShown) {
  const std::string head =
      "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  | }\n  | \n"
      "  +-o A  <class IOService, id 0x2, retain 4>\n      {\n        \"n\" = 1\n        \"Version\" = \"vendorid: 0x14e4\n";
  for (const std::string& rest : {std::string("devicei"), std::string("deviceid: 0x43a0\n"), std::string()}) {
    SCOPED_TRACE(rest);
    std::vector<std::string> warnings;
    const RegistryModel read = Read(head + rest, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string line = std::to_string(rest.empty() ? 8 : 9);
    EXPECT_NE(warnings[0].find(": line " + line + ": cut off inside the properties of \"A\" (line 5): the entry keeps those shown whole, "
                               "marked clipped, and \"Version\" as the text shown"),
              std::string::npos)
        << warnings[0];
    ASSERT_EQ(read.entries.size(), 2u);
    const std::string shown = "\"vendorid: 0x14e4" + (rest.empty() ? "" : "\n" + rest.substr(0, rest.find('\n')));
    const PropertyDictionary expected = {{"n", PropertyValue(int64_t{1})}, {"Version", PropertyValue(shown + "$")}};
    EXPECT_EQ(*read.entries[1].properties.As<PropertyDictionary>(), expected);
    const snapshot::PlanePlace* place = read.FindPlace(1, 0);
    ASSERT_TRUE(place && place->showings.size() == 1);
    ASSERT_TRUE(place->showings[0].end);
    EXPECT_EQ(place->showings[0].end->propertyLine, "\"Version\" = " + shown);
  }
}

// A text never closed ends at the entry's next property line, also where the file ends inside
// that line: the line is the property cut there, not more of the text.
TEST_F(PartialTextTest, ATextNeverClosedEndsAtTheLineTheFileEndsInside) {
  const std::string text =
      "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  | }\n  | \n"
      "  +-o A  <class IOService, id 0x2, retain 4>\n      {\n        \"Version\" = \"vendorid: 0x14e4\n        \"n\" = 1";
  std::vector<std::string> warnings;
  const RegistryModel read = Read(text, warnings);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find(": line 8: cut off inside the properties of \"A\" (line 5): the entry keeps those shown whole, marked clipped, "
                             "and \"n\" as the text shown"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find(": line 7: 1 value (the first under \"Version\") that cannot be read"), std::string::npos) << warnings[1];
  ASSERT_EQ(read.entries.size(), 2u);
  const PropertyDictionary expected = {{"Version", PropertyValue(std::string("\"vendorid: 0x14e4"))}, {"n", PropertyValue(std::string("1$"))}};
  EXPECT_EQ(*read.entries[1].properties.As<PropertyDictionary>(), expected);
}

}  // namespace
}  // namespace kzr::snapshot_test
