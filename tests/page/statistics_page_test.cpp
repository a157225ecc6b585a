// The Drives and GPU views of the sample's page: the Drives table holds a row per block-storage
// driver with the counters `drives --json` gives (a blank where the driver publishes none), its
// path a link to the entry; the GPU view shows the PerformanceStatistics that `gpu --json` gives.
#include <gmock/gmock.h>

#include "page_fixture.h"

namespace kzr::page_test {
namespace {

using nlohmann::json;

constexpr size_t kCounters = 12;

// The ids of the views shown.
constexpr const char* kShownViews =
    "[...document.querySelectorAll('[role=tabpanel]')].filter((view) => view.checkVisibility()).map((view) => view.id)";

class StatisticsPageTest : public PageTest {};

TEST_F(StatisticsPageTest, DrivesTableAndGpuViewShowWhatTheCommandsGive) {
  OpenPage(MakePage({}), "#drives");
  EXPECT_EQ(Read(kShownViews), json({"drives-view"}));
  const json drives = RunJson({"drives"});
  ASSERT_FALSE(drives.empty());
  const json table = Read(kDrivesTable);
  const json& head = table["head"];
  ASSERT_EQ(head.size(), kCounters + 2);
  EXPECT_EQ(head.front(), "BSD Name");
  EXPECT_EQ(head.back(), "Path");
  for (const json& drive : drives) {
    for (const auto& [key, value] : drive["statistics"].items()) EXPECT_THAT(head, testing::Contains(key)) << "no column";
  }
  EXPECT_EQ(table["rows"], DriveRowsOf(drives, head));

  const std::string path = drives.back()["path"];
  Page().Click("#drives-table tbody tr:last-child a");
  Page().WaitUntil("document.querySelector('#details .entry-path .path')?.textContent === " + json(path).dump());
  EXPECT_EQ(Read(kShownViews), json({"registry-view"}));
  EXPECT_TRUE(Read("document.querySelector('#tree .item[aria-selected=true]').checkVisibility()"));

  Page().Click("#tab-gpu");
  EXPECT_EQ(Read(kShownViews), json({"gpu-view"}));
  EXPECT_EQ(Read("location.hash"), "#gpu");
  EXPECT_EQ(Read(kGpuRows), PanelRowsOf(RunJson({"gpu"})));
}

}  // namespace
}  // namespace kzr::page_test
