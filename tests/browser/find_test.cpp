// find: every entry of a plane that passes all the tests given (Name by substring, IOClass as the
// class or one derived from it as match takes it, or by substring with --class-contains, a
// property key exactly and a value by its text, both at any depth; name, key and value ignoring
// case with -i), met as tree meets them; one path a line (with -l its properties below it), or
// nodes with their properties.
#include <set>

#include "browser_fixture.h"
#include "model_tree.h"
#include "support/real_saves.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

struct FindCase {
  const char* name;
  std::vector<std::string> tests;
  std::vector<std::string> paths;  // in the order of the walk
};

void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

const FindCase kFinds[] = {
    {"NameWithin", {"--name", "A"}, {"IOService:/A@1", "IOService:/A@1/A1", "IOService:/A@1/A2@2"}},
    {"NameAndClassPart", {"--name", "A", "--class-contains", "Device"}, {"IOService:/A@1/A1", "IOService:/A@1/A2@2"}},
    {"ClassByWhatItDerivesFrom", {"--class", "TinyBlockDriver"}, {"IOService:/B/B1"}},
    {"ClassItself", {"--class", "TinyBus"}, {"IOService:/A@1", "IOService:/B"}},
    {"ClassIsNoPartOfAName", {"--class", "TinyBlock"}, {}},
    {"ClassPartIsCaseSensitive", {"--class-contains", "device"}, {}},
    {"NameIsCaseSensitive", {"--name", "a"}, {}},
    {"NameIgnoringCase", {"--name", "a", "-i"}, {"IOService:/A@1", "IOService:/A@1/A1", "IOService:/A@1/A2@2"}},
    {"NonASCIINameIgnoringCase", {"--name", "\xCF\x89", "-i"}, {"IOService:/Disk \"Q\" \\ \xCE\xA9"}},
    {"KeyIgnoringCase", {"--key", "lanes", "-i"}, {"IOService:/A@1"}},
    {"ValueIgnoringCase", {"--key", "VENDOR", "--value", "tiny works", "-i"}, {"IOService:/A@1"}},
    {"ValueIsCaseSensitive", {"--value", "tiny works"}, {}},
    {"KeyAtTheTop", {"--key", "Config"}, {"IOService:/A@1"}},
    {"KeyNested", {"--key", "Lanes"}, {"IOService:/A@1"}},
    {"KeyIsExact", {"--key", "Lane"}, {}},
    {"ValueWithinTexts", {"--value", "Tiny"}, {"IOService:/A@1", "IOService:/B/B1"}},
    {"ValueOfANumber", {"--value", "51"}, {"IOService:/B/B1"}},
    {"ValueOfABoolean", {"--value", "Yes"}, {"IOService:/B/B1"}},
    {"ValueOfData", {"--value", "0102"}, {"IOService:/B/B1"}},
    {"ValueUnderTheKey", {"--key", "Vendor", "--value", "Works"}, {"IOService:/A@1"}},
    {"ValueUnderAnotherKey", {"--key", "Lanes", "--value", "Works"}, {}},
    {"KeysAreNoValues", {"--value", "Config"}, {}},
    {"OtherPlane", {"--plane", "IODeviceTree", "--name", "Disk"}, {"IODeviceTree:/Disk Q"}},
};

class FindTest : public BrowserTest, public testing::WithParamInterface<FindCase> {
 protected:
  std::vector<std::string> Arguments(bool asJson) {
    std::vector<std::string> arguments{"find", "--snapshot", WriteSave(MakeTinyRegistry())};
    arguments.insert(arguments.end(), GetParam().tests.begin(), GetParam().tests.end());
    if (asJson) arguments.push_back("--json");
    return arguments;
  }
};

TEST_P(FindTest, TextGivesThePathsOfTheEntriesFound) {
  const BrowserRun run = Run(Arguments(false));
  std::string expected;
  for (const std::string& path : GetParam().paths) expected += path + "\n";
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.exitCode, GetParam().paths.empty() ? 3 : 0) << run.err;
}

TEST_P(FindTest, JsonGivesTheNodesWithTheirProperties) {
  const BrowserRun run = Run(Arguments(true));
  const json nodes = json::parse(run.out);
  ASSERT_EQ(nodes.size(), GetParam().paths.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i]["path"], GetParam().paths[i]);
    EXPECT_TRUE(nodes[i]["properties"].contains("Dictionary")) << nodes[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Tests, FindTest, testing::ValuesIn(kFinds), CaseName());

// -l: each path found, then its properties as tree -l writes them, indented, and a blank line.
TEST_F(BrowserTest, FindWithPropertiesShowsThemBelowEachPath) {
  const BrowserRun run = Run({"find", "-l", "--class-contains", "Bus", "--snapshot", WriteSave(MakeTinyRegistry())});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "IOService:/A@1\n"
            "  {\n"
            "    \"Config\" = {\"Lanes\"=4,\"Vendor\"=\"Tiny Works\"}\n"
            "  }\n"
            "\n"
            "IOService:/B\n"
            "  {\n"
            "  }\n"
            "\n");
}

TEST_F(BrowserTest, FindWithoutTestsListsEveryEntryOfThePlane) {
  const std::string snapshot = WriteSave(MakeTinyRegistry());
  const BrowserRun run = Run({"find", "--snapshot", snapshot});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), NodeCount(RunJson({"tree", "--snapshot", snapshot})));
}

// On the sample and every real save, a class finds what MatchingServices finds (as sets of paths:
// the walk and the matching go in orders of their own), and the part of a class name finds every
// entry whose class holds it.
class SavedFindTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

// Matching finds services, which stand in IOService: a device-tree dump is loaded as that plane.
TEST_P(SavedFindTest, ClassFindsWhatMatchingFinds) {
  const std::string named = SnapshotOfCase(GetParam());
  const std::string file = RunJson({"planes", "--snapshot", named}).contains("IOService") ? named : "IOService=" + named;
  const json everyEntry = RunJson({"find", "--snapshot", file});
  for (const std::string className : {"IOBlockStorageDriver", "IOMedia"}) {
    std::set<std::string> matched, found;
    for (const json& node : RunJsonOfSearch({"match", className, "--snapshot", file})) matched.insert(node["path"]);
    for (const json& node : RunJsonOfSearch({"find", "--class", className, "--snapshot", file})) found.insert(node["path"]);
    EXPECT_EQ(found, matched) << className;
    std::set<std::string> byPart, holding;
    for (const json& node : RunJsonOfSearch({"find", "--class-contains", className, "--snapshot", file})) byPart.insert(node["path"]);
    for (const json& node : everyEntry) {
      if (node["class"].is_string() && node["class"].get<std::string>().find(className) != std::string::npos) holding.insert(node["path"]);
    }
    EXPECT_EQ(byPart, holding) << className;
  }
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SavedFindTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
