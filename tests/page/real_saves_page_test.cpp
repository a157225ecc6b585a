// The page of every real save of the shared folder (skipped where it is absent) in Chromium: it
// opens with no report, its plane switcher lists the planes in which the save's root has
// children, each plane opens with the tree `tree --json` gives, the Drives view shows the counters
// `drives --json` gives, the GPU view every accelerator `gpu --json` gives (two on several Macs),
// and a link to a block-storage driver deep in the tree opens it with the members and properties
// `show --json` gives.
#include <snapshot/snapshot_loader.h>

#include <gmock/gmock.h>

#include "page_fixture.h"
#include "support/real_saves.h"

namespace kzr::page_test {
namespace {

using nlohmann::json;

// The planes in which the save's root has children, in the save's order.
std::vector<std::string> PlanesWithEntries(const std::string& file) {
  snapshot::RegistryModel model;
  const std::optional<std::string> error = snapshot::ReadSnapshots({snapshot::ParseSnapshotArgument(file)}, model);
  EXPECT_FALSE(error.has_value()) << *error;
  std::vector<std::string> planes;
  for (snapshot::PlaneIndex plane = 0; plane < model.planes.size(); ++plane) {
    const snapshot::PlanePlace* place = model.FindPlace(model.root, plane);
    if (place && !place->children.empty()) planes.push_back(model.planes[plane]);
  }
  return planes;
}

class RealSavePageTest : public PageTest, public testing::WithParamInterface<std::string> {};

TEST_P(RealSavePageTest, EveryPlaneOpensAsTheTreeAndALinkOpensADriver) {
  if (GetParam().empty()) GTEST_SKIP() << "no shared registry dumps";
  const std::string& save = GetParam();
  OpenPage(MakePage({"--snapshot", save}));
  const json planes = Read("[...document.querySelectorAll('#plane-switcher option')].map((option) => option.value)");
  EXPECT_THAT(planes, testing::UnorderedElementsAreArray(PlanesWithEntries(save)));
  for (const json& plane : planes) {
    Read("(() => { const switcher = document.getElementById('plane-switcher'); switcher.value = " + plane.dump() +
         "; switcher.dispatchEvent(new Event('change')); })()");
    EXPECT_EQ(Read(kShownEntries), EntriesOfTree(TreeDrawn({"--plane", plane, "--depth", "2", "--snapshot", save}), 2))
        << plane;
  }
  Page().Click("#tab-drives");
  const json drives = json::parse(Run({"--json", "drives", "--snapshot", save}).out);
  const json table = Read(kDrivesTable);
  if (drives.empty()) EXPECT_EQ(table, "NextDrive gave no block-storage driver.");
  else EXPECT_EQ(table["rows"], DriveRowsOf(drives, table["head"]));
  Page().Click("#tab-gpu");
  const json accelerators = RunJsonOfSearch({"gpu", "--snapshot", save});
  if (accelerators.empty()) EXPECT_EQ(Read(kGpuRows), "No accelerator publishes PerformanceStatistics.");
  else EXPECT_EQ(Read(kGpuRows), GpuRowsOf(accelerators));
  const json drivers = RunJsonOfSearch({"match", "IOBlockStorageDriver", "--snapshot", save});
  if (drivers.empty()) return;
  const std::string path = drivers.back()["path"];
  Read("location.hash = " + json("#" + path).dump());
  Page().WaitUntil("document.querySelector('#details .entry-path .path')?.textContent === " + json(path).dump());
  const json shown = RunJson({"show", path, "--snapshot", save});
  const json panel = Read(kPanel);
  EXPECT_EQ(panel["name"], shown["name"]);
  for (const auto& [member, key] : {std::pair{"IOClass", "class"}, {"Busy", "busy"}, {"RetainCount", "retainCount"},
                                    {"ChildCount", "childCount"}, {"ParentCount", "parentCount"}}) {
    EXPECT_EQ(panel["members"][member], shown[key].is_string() ? shown[key] : json(shown[key].dump())) << member;
  }
  EXPECT_EQ(panel["properties"], PanelRowsOf(shown["properties"]));
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, RealSavePageTest, browser_test::RegistryDumpParameters(), std::identity(),
                                browser_test::RegistryDumpTestName);

}  // namespace
}  // namespace kzr::page_test
