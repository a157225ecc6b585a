// drives: the block-storage drivers as DarwinDriveStatisticsKZR walks them, each with the
// counters its "Statistics" dictionary publishes (blank in text, absent in JSON where it
// publishes none), the BSD name found first in its subtree and its path; on the bundled sample
// and every real save exactly the drivers that `match IOBlockStorageDriver` lists.
#include <sample_builder.h>
#include <snapshot/snapshot_loader.h>

#include <map>

#include "browser_fixture.h"
#include "model_tree.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;
using snapshot::EntryIndex;
using snapshot::PropertyDictionary;
using snapshot::PropertyValue;

// The counters' keys as the twelve key methods name them, in their order.
const std::vector<std::string> kCounterKeys = {
    "Bytes (Read)",        "Bytes (Write)",        "Errors (Read)",     "Errors (Write)",
    "Latency Time (Read)", "Latency Time (Write)", "Operations (Read)", "Operations (Write)",
    "Retries (Read)",      "Retries (Write)",      "Total Time (Read)", "Total Time (Write)",
};

PropertyValue Statistics(const std::vector<std::pair<std::string, int64_t>>& counters) {
  PropertyDictionary members;
  for (const auto& [key, value] : counters) members.emplace_back(key, gen::Integer(value));
  return gen::Dictionary(members);
}

// Three drivers under one bus: one publishing every counter (some beyond 32 bits) with its BSD
// name on the media below it (and its partition's below that), one of a derived class publishing
// two counters (one of them 0) with no media, and one without "Statistics".
snapshot::RegistryModel MakeDriveRegistry() {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"},
                              {"IOBlockStorageDriver", "IOService"}, {"TinyDVDDriver", "IOBlockStorageDriver"},
                              {"IOMedia", "IOService"}});
  const auto bus = builder.Add(builder.Add(builder.Root(), "IOPlatformExpertDevice", "Drives1,1"), "IOService", "Bus");
  std::vector<std::pair<std::string, int64_t>> every;
  for (size_t i = 0; i < kCounterKeys.size(); ++i) every.emplace_back(kCounterKeys[i], (int64_t{1} << (3 * i)) + 1);
  const auto full = builder.Add(bus, "IOBlockStorageDriver", "IOBlockStorageDriver", "", {{"Statistics", Statistics(every)}});
  const auto media = builder.Add(full, "IOMedia", "Disk Media", "", {{"BSD Name", gen::Text("disk7")}});
  builder.Add(media, "IOMedia", "Part", "1", {{"BSD Name", gen::Text("disk7s1")}});
  builder.Add(bus, "TinyDVDDriver", "DVD", "", {{"Statistics", Statistics({{"Bytes (Read)", 0}, {"Operations (Read)", 5}})}});
  builder.Add(bus, "IOBlockStorageDriver", "Bare");
  return builder.Finish();
}

class DrivesTest : public BrowserTest {};

TEST_F(DrivesTest, TextIsOneRowADriverWithBlanksForWhatIsNotPublished) {
  const BrowserRun run = Run({"drives", "--snapshot", WriteSave(MakeDriveRegistry())});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "BSD Name  Bytes (Read)  Bytes (Write)  Errors (Read)  Errors (Write)  Latency Time (Read)  Latency Time (Write)"
            "  Operations (Read)  Operations (Write)  Retries (Read)  Retries (Write)  Total Time (Read)  Total Time (Write)  Path\n"
            "disk7                2              9             65             513                 4097                 32769"
            "             262145             2097153        16777217        134217729         1073741825          8589934593"
            "  IOService:/Bus/IOBlockStorageDriver\n"
            "                     0" + std::string(107, ' ') + "5" + std::string(94, ' ') + "IOService:/Bus/DVD\n" +
            std::string(224, ' ') + "IOService:/Bus/Bare\n");
}

TEST_F(DrivesTest, JsonHoldsOnlyThePublishedCountersAsInt64s) {
  const json drives = RunJson({"drives", "--snapshot", WriteSave(MakeDriveRegistry())});
  ASSERT_EQ(drives.size(), 3u);
  json every = json::object();
  for (size_t i = 0; i < kCounterKeys.size(); ++i) every[kCounterKeys[i]] = {{"Int64", (int64_t{1} << (3 * i)) + 1}};
  EXPECT_EQ(drives[0], json({{"path", "IOService:/Bus/IOBlockStorageDriver"}, {"bsdName", "disk7"}, {"statistics", every}}));
  EXPECT_EQ(drives[1], json::parse(R"j({"path": "IOService:/Bus/DVD", "bsdName": null,
                                      "statistics": {"Bytes (Read)": {"Int64": 0}, "Operations (Read)": {"Int64": 5}}})j"));
  EXPECT_EQ(drives[2], json::parse(R"({"path": "IOService:/Bus/Bare", "bsdName": null, "statistics": {}})"));
}

// What a save holds for one driver: the counters of its "Statistics" as Int64 values, and the
// first non-empty "BSD Name" text of its subtree in IOService, depth first.
json ModelStatistics(const snapshot::RegistryModel& model, EntryIndex driver) {
  json counters = json::object();
  const PropertyValue* statistics = snapshot::FindMember(*model.entries[driver].properties.As<PropertyDictionary>(), "Statistics");
  if (statistics == nullptr || !statistics->Is<PropertyDictionary>()) return counters;
  for (const std::string& key : kCounterKeys) {
    const PropertyValue* counter = snapshot::FindMember(*statistics->As<PropertyDictionary>(), key);
    if (counter != nullptr) counters[key] = counter->Is<int64_t>() ? json{{"Int64", *counter->As<int64_t>()}} : json("not an integer");
  }
  return counters;
}

json ModelBsdName(const ModelPlane& plane, EntryIndex driver) {
  std::vector<EntryIndex> pending{driver};
  while (!pending.empty()) {
    const EntryIndex entry = pending.back();
    pending.pop_back();
    const PropertyValue* name = snapshot::FindMember(*plane.model().entries[entry].properties.As<PropertyDictionary>(), "BSD Name");
    if (name != nullptr && name->Is<std::string>() && !name->As<std::string>()->empty()) return *name->As<std::string>();
    const std::vector<EntryIndex> children = plane.Children(entry);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

class SavedDrivesTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(SavedDrivesTest, ListsTheMatchedDriversWithTheCountersTheSaveHolds) {
  const std::string file = SnapshotOfCase(GetParam());
  const snapshot::RegistryModel model = ReadModel({file});
  const ModelPlane plane(model, "IOService");
  std::map<std::string, EntryIndex> entryAt = EntriesByPath(plane);
  const json matched = RunJsonOfSearch({"match", "IOBlockStorageDriver", "--snapshot", file});
  const BrowserRun run = Run({"drives", "--json", "--snapshot", file});
  EXPECT_EQ(run.exitCode, matched.empty() ? 3 : 0) << run.err;
  const json drives = json::parse(run.out);
  ASSERT_EQ(drives.size(), matched.size());
  for (size_t i = 0; i < drives.size(); ++i) {
    const std::string path = matched[i]["path"];
    ASSERT_EQ(drives[i]["path"], path);
    ASSERT_TRUE(entryAt.count(path)) << path;
    EXPECT_EQ(drives[i]["statistics"], ModelStatistics(model, entryAt[path])) << path;
    EXPECT_EQ(drives[i]["bsdName"], ModelBsdName(plane, entryAt[path])) << path;
  }
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SavedDrivesTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
