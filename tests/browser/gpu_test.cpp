// gpu: every accelerator (in MatchingServices order) that publishes a "PerformanceStatistics"
// dictionary, each with its path and its counters as host code receives them (sorted `"key" =
// value` lines, or the JSON value form), the one the module's PerformanceStatistics gives marked;
// on a registry of several accelerators and on the sample and every real save; exit code 3 where
// none publishes any (exit_codes_test.cpp).
#include <sample_builder.h>
#include <snapshot/snapshot_loader.h>

#include <map>

#include "browser_fixture.h"
#include "expected_values.h"
#include "model_tree.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

class GpuTest : public BrowserTest {};

// Two accelerators with statistics, one with something else under the key and one without; the
// first with a dictionary is the one host code receives.
snapshot::RegistryModel MakeAcceleratorsRegistry() {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOAccelerator", "IOService"},
                              {"IOPlatformExpertDevice", "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Gpu1,1");
  builder.Add(platform, "IOAccelerator", "Odd", "", {{"PerformanceStatistics", gen::Integer(1)}});
  builder.Add(platform, "IOAccelerator", "Built-in", "1",
              {{"PerformanceStatistics", gen::Dictionary({{"b", gen::Integer(2)}, {"a", gen::Text("x")}})}});
  builder.Add(platform, "IOAccelerator", "Quiet");
  builder.Add(platform, "IOAccelerator", "Discrete", "2", {{"PerformanceStatistics", gen::Dictionary({{"c", gen::Integer(3)}})}});
  return builder.Finish();
}

TEST_F(GpuTest, TextGivesEachAcceleratorWithItsPathAndSortedCounters) {
  const BrowserRun run = Run({"gpu", "--snapshot", WriteSave(MakeAcceleratorsRegistry())});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "IOService:/Built-in@1  (PerformanceStatistics gives host code these)\n"
            "  \"a\" = \"x\"\n"
            "  \"b\" = 2\n"
            "\n"
            "IOService:/Discrete@2\n"
            "  \"c\" = 3\n");
}

TEST_F(GpuTest, JsonGivesEachAcceleratorMarked) {
  json shown = RunJson({"gpu", "--snapshot", WriteSave(MakeAcceleratorsRegistry())});
  for (json& accelerator : shown) accelerator["statistics"] = CanonicalValue(accelerator["statistics"]);
  const json expected = json::parse(R"([{"path":"IOService:/Built-in@1","hostCodeReceives":true,
                              "statistics":{"Dictionary":[[{"String":"a"},{"String":"x"}],[{"String":"b"},{"Integer":2}]]}},
                             {"path":"IOService:/Discrete@2","hostCodeReceives":false,
                              "statistics":{"Dictionary":[[{"String":"c"},{"Integer":3}]]}}])");
  json canonical = expected;
  for (json& accelerator : canonical) accelerator["statistics"] = CanonicalValue(accelerator["statistics"]);
  EXPECT_EQ(shown, canonical);
}

// Each accelerator that `match IOAccelerator` lists and that carries a "PerformanceStatistics"
// dictionary in the save, with the statistics host code must receive; the first marked.
json ExpectedAccelerators(const snapshot::RegistryModel& model, const json& accelerators) {
  const std::map<std::string, snapshot::EntryIndex> entryAt = EntriesByPath(ModelPlane(model, "IOService"));
  json expected = json::array();
  for (const json& accelerator : accelerators) {
    const auto& properties = *model.entries[entryAt.at(accelerator["path"])].properties.As<snapshot::PropertyDictionary>();
    const snapshot::PropertyValue* statistics = snapshot::FindMember(properties, "PerformanceStatistics");
    if (statistics == nullptr || !statistics->Is<snapshot::PropertyDictionary>()) continue;
    expected.push_back({{"path", accelerator["path"]},
                        {"hostCodeReceives", expected.empty()},
                        {"statistics", CanonicalValue(ExpectedHostValue(*statistics))}});
  }
  return expected;
}

class SavedGpuTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(SavedGpuTest, GivesEveryAcceleratorWithStatistics) {
  const std::string file = SnapshotOfCase(GetParam());
  const snapshot::RegistryModel model = ReadModel({file});
  const json expected = ExpectedAccelerators(model, RunJsonOfSearch({"match", "IOAccelerator", "--snapshot", file}));
  const BrowserRun run = Run({"gpu", "--json", "--snapshot", file});
  EXPECT_EQ(run.exitCode, expected.empty() ? 3 : 0) << run.err;
  json shown = json::parse(run.out);
  for (json& accelerator : shown) accelerator["statistics"] = CanonicalValue(accelerator["statistics"]);
  EXPECT_EQ(shown, expected);
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SavedGpuTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
