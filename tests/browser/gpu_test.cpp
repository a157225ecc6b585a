// gpu: PerformanceStatistics as host code receives it, one `"key" = value` line a counter sorted
// by key, or the Dictionary in the JSON value form; on the sample and every real save the
// statistics of the first accelerator (in MatchingServices order) that publishes them, and exit
// code 3 where none does (exit_codes_test.cpp).
#include <snapshot/snapshot_loader.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "browser_fixture.h"
#include "expected_values.h"
#include "model_tree.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

class GpuTest : public BrowserTest {};

TEST_F(GpuTest, TextIsOneSortedLineACounter) {
  const BrowserRun run = Run({"gpu"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(lines.size(), RunJson({"gpu"})["Dictionary"].size());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\"GPU Core Utilization\" = 0.125"), lines.end()) << run.out;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\"inUseSysMemoryBytes\" = 5368709120"), lines.end()) << run.out;
}

// The statistics of the first accelerator that `match IOAccelerator` lists and that carries a
// "PerformanceStatistics" dictionary in the save, as host code must receive them; null for none.
json ExpectedStatistics(const snapshot::RegistryModel& model, const json& accelerators) {
  const std::map<std::string, snapshot::EntryIndex> entryAt = EntriesByPath(ModelPlane(model, "IOService"));
  for (const json& accelerator : accelerators) {
    const auto& properties = *model.entries[entryAt.at(accelerator["path"])].properties.As<snapshot::PropertyDictionary>();
    const snapshot::PropertyValue* statistics = snapshot::FindMember(properties, "PerformanceStatistics");
    if (statistics != nullptr && statistics->Is<snapshot::PropertyDictionary>()) return ExpectedHostValue(*statistics);
  }
  return nullptr;
}

class SavedGpuTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(SavedGpuTest, GivesTheFirstAcceleratorsStatistics) {
  const std::string file = SnapshotOfCase(GetParam());
  const snapshot::RegistryModel model = ReadModel({file});
  const json expected = ExpectedStatistics(model, RunJson({"match", "IOAccelerator", "--snapshot", file}));
  const BrowserRun run = Run({"gpu", "--json", "--snapshot", file});
  EXPECT_EQ(run.exitCode, expected.is_null() ? 3 : 0) << run.err;
  EXPECT_EQ(CanonicalValue(json::parse(run.out)), CanonicalValue(expected));
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SavedGpuTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
