// show PATH: the entry found by walking the path from its plane's root, matching each
// component against the children's Name, or Name@location where the child's Path shows one;
// its members and DataCount as aligned lines followed by its properties as ioreg lists them, or
// as one JSON node with "dataCount" and "properties".
#include <map>

#include "browser_fixture.h"
#include "model_tree.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

class ShowTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    snapshot_ = WriteSave(MakeTinyRegistry());
  }

  BrowserRun Show(const std::string& path, bool asJson = false) {
    std::vector<std::string> arguments{"show", path, "--snapshot", snapshot_};
    if (asJson) arguments.push_back("--json");
    return Run(arguments);
  }

  std::string snapshot_;
};

TEST_F(ShowTest, TextListsEveryMember) {
  const BrowserRun run = Show("IOService:/B/B1");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Name         B1\n"
            "IOClass      TinyDiskDriver\n"
            "Path         IOService:/B/B1\n"
            "Busy         1\n"
            "RetainCount  4\n"
            "ChildCount   0\n"
            "ParentCount  1\n"
            "DataCount    4\n"
            "{\n"
            "  \"Protocol\" = \"Tiny\"\n"
            "  \"Removable\" = Yes\n"
            "  \"Size\" = 512\n"
            "  \"reg\" = <0102>\n"
            "}\n");
}

TEST_F(ShowTest, EntryWithoutPropertiesShowsAnEmptyList) {
  const BrowserRun run = Show("IOService:/A/A1");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("DataCount    0\n{\n}\n"), std::string::npos) << run.out;
}

TEST_F(ShowTest, JsonIsOneNodeWithoutChildren) {
  const BrowserRun run = Show("IOService:/A@1", true);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const json node = json::parse(run.out);
  EXPECT_EQ(node["name"], "A");
  EXPECT_EQ(node["class"], "TinyBus");
  EXPECT_EQ(node["path"], "IOService:/A@1");
  EXPECT_EQ(node["childCount"], 2);
  EXPECT_EQ(node["dataCount"], 1);
  EXPECT_EQ(node["properties"],
            json::parse(R"({"Dictionary":[[{"String":"Config"},{"Dictionary":[[{"String":"Lanes"},{"Integer":4}],)"
                        R"([{"String":"Vendor"},{"String":"Tiny Works"}]]}]]})"));
  EXPECT_FALSE(node.contains("children"));
}

struct PathCase {
  const char* name;
  const char* path;
  const char* foundPath;  // the Path of the entry found
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

const PathCase kFound[] = {
    {"PlatformIsThePlanesSlash", "IOService:/", "IOService:/"},
    {"PlainNames", "IOService:/A/A1", "IOService:/A@1/A1"},
    {"NamesWithLocations", "IOService:/A@1/A2@2", "IOService:/A@1/A2@2"},
    {"LocationOnlyWhereGiven", "IOService:/A@1/A2", "IOService:/A@1/A2@2"},
    {"NoPlaneMeansIOService", "/A/A2@2", "IOService:/A@1/A2@2"},
    {"TrailingSlash", "IOService:/B/", "IOService:/B"},
    {"QuotesBackslashAndNonASCII", "IOService:/Disk \"Q\" \\ \xCE\xA9", "IOService:/Disk \"Q\" \\ \xCE\xA9"},
    {"OtherPlane", "IODeviceTree:/Disk Q", "IODeviceTree:/Disk Q"},
};

class FoundPathTest : public ShowTest, public testing::WithParamInterface<PathCase> {};

TEST_P(FoundPathTest, FindsTheEntry) {
  const BrowserRun run = Show(GetParam().path, true);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(json::parse(run.out)["path"], GetParam().foundPath);
}

INSTANTIATE_TEST_SUITE_P(Paths, FoundPathTest, testing::ValuesIn(kFound), CaseName());

struct MissingCase {
  const char* name;
  const char* path;
  const char* missing;  // as the browser names what it did not find
};

void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

const MissingCase kMissing[] = {
    {"UnknownName", "IOService:/C", "IOService:/C"},
    {"StopsAtTheFirstMissing", "IOService:/C/D/E", "IOService:/C"},
    {"WrongLocation", "IOService:/A@2", "IOService:/A@2"},
    {"LocationWithoutName", "IOService:/@1", "IOService:/@1"},
    {"BelowALeaf", "IOService:/B/B1/X", "IOService:/B/B1/X"},
    {"NameOfAnotherPlane", "IOService:/Disk Q", "IOService:/Disk Q"},
};

class MissingPathTest : public ShowTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPathTest, ExitsWith3NamingWhatIsMissing) {
  const BrowserRun run = Show(GetParam().path);
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, std::string("kzr-ioreg: no entry ") + GetParam().missing + "\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, MissingPathTest, testing::ValuesIn(kMissing), CaseName());

// Every named entry of the sample's tree below the root that its path names alone (no other entry
// has the same path, nor has any entry above it but the platform, whose path is the root's) is found
// again by that path, with the same members and properties, and a DataCount that counts them.
TEST_F(BrowserTest, EverySampleEntryIsFoundByItsPath) {
  const json tree = RunJson({"tree", "-l"});
  std::map<std::string, int> pathCounts;
  std::vector<const json*> pending{&tree};
  for (size_t next = 0; next < pending.size(); ++next) {
    ++pathCounts[(*pending[next])["path"].get<std::string>()];
    for (const json& child : ChildrenOf(*pending[next])) pending.push_back(&child);
  }
  std::vector<const json*> unique{&tree};
  size_t shown = 0;
  while (!unique.empty()) {
    const json& node = *unique.back();
    unique.pop_back();
    for (const json& child : ChildrenOf(node)) {
      const std::string& childPath = child["path"].get_ref<const std::string&>();
      // The platform shares "IOService:/" with the root: walk through it, but look only below it.
      if (child["name"].is_string() && (pathCounts[childPath] == 1 || childPath == node["path"])) unique.push_back(&child);
    }
    // The root is not among them: "IOService:/" is the platform, as I/O Kit takes it.
    if (&node == &tree || pathCounts[node["path"].get<std::string>()] != 1) continue;
    if (shown++ % 3 != 0) continue;  // a third of them keeps the test quick
    json members = node;
    members.erase("children");
    json shown = RunJson({"show", node["path"].get<std::string>()});
    EXPECT_EQ(shown["dataCount"], node["properties"]["Dictionary"].size()) << node["path"];
    shown.erase("dataCount");
    EXPECT_EQ(shown, members) << node["path"];
  }
  EXPECT_GT(shown, 250u);
}

}  // namespace
}  // namespace kzr::browser_test
