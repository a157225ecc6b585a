// kzr-ioreg html without a browser: the page carries the registry as data that reads back equal
// to `tree -l --json` of every plane that has entries, each property list held once, every
// registry text stays inside that data (escaped so that it cannot end the element), the rest of
// the page is the same for every registry, and -o writes the page whole or not at all.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "browser_fixture.h"
#include "hostile_registry.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

constexpr std::string_view kDataStart = "<script type=\"application/json\" id=\"registry-data\">";
constexpr std::string_view kDataEnd = "</script>";

// A page split at its data element: the data's text, and the page without it.
struct PageParts {
  std::string data;
  std::string rest;
};

PageParts SplitPage(const std::string& page) {
  const size_t start = page.find(kDataStart);
  const size_t end = page.find(kDataEnd, start);
  if (start == std::string::npos || end == std::string::npos) return {"", page};
  const size_t dataStart = start + kDataStart.size();
  return {page.substr(dataStart, end - dataStart), page.substr(0, dataStart) + page.substr(end)};
}

// A node of the page's data as `tree -l --json` gives it: its list of properties in place of the
// list's number, and without its dataCount (checked against the list's size: DataCount counts
// the keys of the entry's property list, -1 where it has none) and its component (given only
// where it is more than the name; the page tests check it against what `tree` draws).
json AsTreeNode(json node, const json& lists) {
  if (node.is_null()) return node;
  if (node.contains("component")) {
    EXPECT_NE(node["component"], node["name"]) << node["path"];
    node.erase("component");
  }
  const json& properties = lists.at(node["properties"].get<size_t>());
  const bool isDictionary = properties.is_object() && properties.contains("Dictionary");
  EXPECT_EQ(node["dataCount"], isDictionary ? static_cast<int>(properties["Dictionary"].size()) : -1) << node["path"];
  node.erase("dataCount");
  node["properties"] = properties;
  if (node.contains("children")) {
    for (json& child : node["children"]) child = AsTreeNode(std::move(child), lists);
  }
  return node;
}

class HtmlCommandTest : public BrowserTest {
 protected:
  // The page for `snapshot` on standard output.
  std::string Page(const std::string& snapshot) {
    const BrowserRun run = Run({"html", "--snapshot", snapshot});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }

  // Every plane of the page's data against `tree --json` of that plane.
  void ExpectEveryPlaneAsTheTree(const std::string& snapshot, const std::vector<std::string>& planes) {
    const json data = json::parse(SplitPage(Page(snapshot)).data);
    std::vector<std::string> named;
    for (const json& plane : data["planes"]) {
      named.push_back(plane["name"]);
      EXPECT_EQ(AsTreeNode(plane["root"], data["properties"]), RunJson({"tree", "-l", "--plane", plane["name"], "--snapshot", snapshot}))
          << plane["name"];
    }
    EXPECT_EQ(named, planes);
    std::set<std::string> lists;
    for (const json& list : data["properties"]) EXPECT_TRUE(lists.insert(list.dump()).second) << "held twice: " << list.dump();
  }
};

TEST_F(HtmlCommandTest, DataHoldsEveryPlaneWithEntriesAsTheTreeGivesIt) {
  ExpectEveryPlaneAsTheTree(WriteSave(MakeTinyRegistry()), {"IOService", "IODeviceTree"});
  ExpectEveryPlaneAsTheTree(SampleSnapshotPath(), {"IOService", "IODeviceTree", "IOPower", "IOUSB"});
  EXPECT_EQ(json::parse(SplitPage(Page(SampleSnapshotPath())).data)["title"], "sample-mac.ioreg");
}

TEST_F(HtmlCommandTest, AnEntryInSeveralPlanesHasOneList) {
  const json data = json::parse(SplitPage(Page(SampleSnapshotPath())).data);
  ASSERT_EQ(data["planes"][1]["name"], "IODeviceTree");
  const json& inService = data["planes"][0]["root"]["children"][0];
  const json& inDeviceTree = data["planes"][1]["root"]["children"][0];
  ASSERT_EQ(inService["name"], "SampleBook1,1");
  ASSERT_EQ(inDeviceTree["name"], "/");
  EXPECT_EQ(inService["properties"], inDeviceTree["properties"]);
  EXPECT_GT(data["properties"][inService["properties"].get<size_t>()]["Dictionary"].size(), 3u);
}

TEST_F(HtmlCommandTest, RegistryTextStaysInsideTheDataEscaped) {
  const std::string hostile = WriteSave(MakeHostileRegistry());
  const PageParts page = SplitPage(Page(hostile));
  for (const char* banned : {"<", ">", "&", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    EXPECT_EQ(page.data.find(banned), std::string::npos) << "the data holds " << banned << " as it is";
  }
  const json data = json::parse(page.data);
  EXPECT_EQ(AsTreeNode(data["planes"][0]["root"], data["properties"]), RunJson({"tree", "-l", "--snapshot", hostile}));
  EXPECT_EQ(page.rest, SplitPage(Page(WriteSave(MakeTinyRegistry()))).rest) << "registry text outside the data";
}

TEST_F(HtmlCommandTest, PageNeedsNothingElse) {
  const std::string page = Page(SampleSnapshotPath());
  EXPECT_THAT(page, testing::StartsWith("<!DOCTYPE html>"));
  EXPECT_THAT(page, testing::HasSubstr("default-src 'none'"));
  for (const char* reference : {"src=", "href=", "url(", "@import", "http:", "https:"}) {
    EXPECT_EQ(page.find(reference), std::string::npos) << reference;
  }
}

TEST_F(HtmlCommandTest, OutputFileIsReplacedWholeAndNothingIsLeftBeside) {
  const std::string path = WriteTempFile("page.html", "an earlier page");
  const BrowserRun run = Run({"html", "-o", path});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  std::ifstream in(path);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), Run({"html"}).out);
  EXPECT_EQ(Run({"html", "-o", "-"}).out, written.str());
  size_t files = 0;
  for (const auto& item : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) files += item.is_regular_file();
  EXPECT_EQ(files, 1u) << "a temporary file was left";
}

TEST_F(HtmlCommandTest, OutputThatCannotBeWrittenEndsWith2) {
  const std::string path = WriteTempFile("page.html", "") + ".missing/page.html";
  const BrowserRun run = Run({"html", "-o", path});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, testing::StartsWith("kzr-ioreg: cannot write " + path + ": "));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
}

}  // namespace
}  // namespace kzr::browser_test
