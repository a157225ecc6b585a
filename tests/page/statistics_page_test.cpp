// The Drives and GPU views of the sample's page: the Drives table holds a row per block-storage
// driver, its path (a link to the entry) and BSD name first, then the counters `drives --json`
// gives (a blank where the driver publishes none) with their units, the exact number in the cell's
// title and copied by a click, and fits a window 1,400 pixels wide; the GPU view shows every
// accelerator's statistics as `gpu --json` gives them, the one host code receives marked. Screenshots of both views go to the build folder
// (build/page-drives.png, build/page-gpu.png).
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
  EXPECT_EQ(head[0], "Path");
  EXPECT_EQ(head[1], "BSD Name");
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
  EXPECT_EQ(Read(kGpuRows), GpuRowsOf(RunJson({"gpu"})));
  Page().SaveScreenshot(KZR_BUILD_DIR "/page-gpu.png");
}

// What the counter cells of the first drive show and hold, by heading: {"text", "title"}.
constexpr const char* kFirstDriveCells = R"js(
  (() => {
    const table = document.getElementById("drives-table");
    const heads = [...table.tHead.rows[0].cells].map((cell) => cell.textContent);
    const cells = {};
    [...table.tBodies[0].rows[0].cells].forEach((cell, column) => (cells[heads[column]] = {text: cell.textContent, title: cell.title}));
    return cells;
  })()
)js";

struct CounterCase {
  const char* heading;
  const char* shown;  // the sample's first drive's counter as the cell shows it
};

// The sample's first drive (disk2) holds 259603762221056 bytes read, 547371213845000 ns of read
// latency and 5761802251 read operations.
const CounterCase kCounterCells[] = {
    {"Bytes (Read)", "236.1 TiB"},
    {"Latency Time (Read)", "547,371,214 ms"},
    {"Operations (Read)", "5,761,802,251"},
    {"Errors (Read)", "2"},
};

TEST_F(StatisticsPageTest, DrivesTableFits1400PixelsWithUnitsAndExactNumbers) {
  UseWindowWidth(1400);
  OpenPage(MakePage({}), "#drives");
  EXPECT_TRUE(Read("(() => { const box = document.querySelector('#drives-view .table-scroll');"
                   " return box.scrollWidth <= box.clientWidth && document.documentElement.scrollWidth <= 1400; })()"))
      << Read("[...document.getElementById('drives-table').tHead.rows[0].cells].map((cell) => cell.offsetWidth)");
  const json cells = Read(kFirstDriveCells);
  const json drive = RunJson({"drives"})[0];
  for (const CounterCase& counter : kCounterCells) {
    SCOPED_TRACE(counter.heading);
    const std::string exact = ValueShown(drive["statistics"][counter.heading]);
    EXPECT_EQ(cells[counter.heading]["text"], counter.shown);
    EXPECT_EQ(cells[counter.heading]["title"], exact + " (click to copy)");
  }
  EXPECT_EQ(cells["Path"]["text"], drive["path"]);  // whole in the cell, cut only on screen
  Page().SaveScreenshot(KZR_BUILD_DIR "/page-drives.png");
  Page().AllowClipboard();
  Page().Click("#drives-table tbody tr:first-child td.counter");
  EXPECT_EQ(Read("navigator.clipboard.readText()"), ValueShown(drive["statistics"]["Bytes (Read)"]));
}

}  // namespace
}  // namespace kzr::page_test
