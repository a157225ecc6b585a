// The property panel and the search over a registry with every kind of value: the panel shows
// each value as `show --json` gives it (its host type, its text as `tree -l` writes it, data as
// hex with its text, containers with their members), keys sorted by code point, and the Drives and
// GPU views say that the registry has neither; the search finds entries by a property value and
// by a key, and marks what it found.
#include <gmock/gmock.h>

#include "page_fixture.h"
#include "value_kinds_registry.h"

namespace kzr::page_test {
namespace {

using nlohmann::json;

class ValuePanelTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    save_ = WriteSave(MakeValueKindsRegistry());
    OpenPage(MakePage({"--snapshot", save_}));
  }

  std::string save_;
};

TEST_F(ValuePanelTest, EveryKindShowsAsShowGivesIt) {
  Page().Click(MarkItem({"Root", "Kinds1,1", "Values"}) + " > .row > .name");
  const json shown = RunJson({"show", "IOService:/Values", "--snapshot", save_});
  const json panel = Read(kPanel);
  EXPECT_EQ(panel["members"]["DataCount"], shown["dataCount"].dump());
  EXPECT_EQ(panel["properties"], PanelRowsOf(shown["properties"]));
  Page().Click("#tab-drives");
  EXPECT_EQ(Read(kDrivesTable), "NextDrive gave no block-storage driver.");
  Page().Click("#tab-gpu");
  EXPECT_EQ(Read(kGpuRows), "No accelerator publishes PerformanceStatistics.");
}

constexpr const char* kMarks = "[...document.querySelectorAll('mark')].map((mark) => mark.textContent)";

TEST_F(ValuePanelTest, SearchFindsValuesAndKeysAtAnyDepthAndEscapeClearsIt) {
  Search("NEEDLE in");
  EXPECT_EQ(Read(kMatchedNames), json({"Other"}));
  EXPECT_EQ(Read("document.getElementById('match-count').textContent"), "1 of 1");
  Page().PressKey("Enter");
  EXPECT_EQ(Read(kPanel)["name"], "Other");
  EXPECT_EQ(Read(kMarks), json({"needle in"}));
  Read("document.getElementById('match-case').click()");
  Page().WaitUntil("document.getElementById('match-count').textContent === 'no match'");
  Search("bottom");
  EXPECT_EQ(Read(kMatchedNames), json({"Values"}));
  Search("private use");
  EXPECT_EQ(Read(kMatchedNames), json({"Values"}));
  Page().PressKey("Enter");
  EXPECT_EQ(Read(kMarks), json({"private use"}));
  Page().PressKey("Escape");
  EXPECT_EQ(Read("document.getElementById('search').value"), "");
  EXPECT_EQ(Read("document.getElementById('match-count').textContent"), "");
  EXPECT_EQ(Read(kMarks), json::array());
  EXPECT_EQ(Read(kMatchedNames), json::array());
}

}  // namespace
}  // namespace kzr::page_test
