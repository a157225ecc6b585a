// DarwinDriveStatisticsKZR over the sample and the real saves, as a disk monitor in host code walks
// them: one property dictionary per block-storage driver that matching finds, each with its
// "Statistics" under the key that kIOBlockStorageDriverStatisticsKey gives and the counters under
// the keys of the twelve counter methods; the sample's optical drive publishes only its six read
// counters, every other driver all twelve.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

#include <CoreFoundation/CoreFoundation.h>

#include <algorithm>

#include "api/host.h"
#include "support/real_saves.h"
#include "support/wrapped_values.h"

namespace kzr::snapshot_test {
namespace {

using host::Host;
using host::ObjectRef;
using host::Value;

const char* const kCounterMethods[] = {
    "kIOBlockStorageDriverStatisticsBytesReadKey",       "kIOBlockStorageDriverStatisticsBytesWrittenKey",
    "kIOBlockStorageDriverStatisticsReadErrorsKey",      "kIOBlockStorageDriverStatisticsWriteErrorsKey",
    "kIOBlockStorageDriverStatisticsLatentReadTimeKey",  "kIOBlockStorageDriverStatisticsLatentWriteTimeKey",
    "kIOBlockStorageDriverStatisticsReadsKey",           "kIOBlockStorageDriverStatisticsWritesKey",
    "kIOBlockStorageDriverStatisticsReadRetriesKey",     "kIOBlockStorageDriverStatisticsWriteRetriesKey",
    "kIOBlockStorageDriverStatisticsTotalReadTimeKey",   "kIOBlockStorageDriverStatisticsTotalWriteTimeKey",
};

ObjectRef CallForObject(Host& host, const ObjectRef& walk, const char* method) {
  Value result = host.CallMethod(walk, method);
  return result.IsNil() ? ObjectRef() : result.object();
}

// How many of the twelve counters the driver's statistics hold as numbers; -1 without statistics.
int CountersOf(CFDictionaryRef properties, CFTypeRef statisticsKey, const std::vector<ObjectRef>& counterKeys) {
  const void* statistics = properties != nullptr ? CFDictionaryGetValue(properties, statisticsKey) : nullptr;
  if (statistics == nullptr || CFGetTypeID(statistics) != CFDictionaryGetTypeID()) return -1;
  int count = 0;
  for (const ObjectRef& key : counterKeys) {
    const void* value = CFDictionaryGetValue(static_cast<CFDictionaryRef>(statistics), WrappedReference(key));
    if (value != nullptr && CFGetTypeID(value) == CFNumberGetTypeID()) ++count;
  }
  return count;
}

// The counter count of each driver, in the order of the walk.
std::vector<int> WalkDrivers() {
  Host host({.version = 2019.1, .siblings = host::SiblingClasses::kAll});
  ObjectRef walk = host.NewInstance("DarwinDriveStatisticsKZR");
  const ObjectRef statisticsKey = CallForObject(host, walk, "kIOBlockStorageDriverStatisticsKey");
  std::vector<ObjectRef> counterKeys;
  for (const char* method : kCounterMethods) counterKeys.push_back(CallForObject(host, walk, method));
  std::vector<int> counts;
  for (ObjectRef drive; (drive = CallForObject(host, walk, "NextDrive"));) {
    counts.push_back(CountersOf(WrappedDictionary(drive), WrappedReference(statisticsKey), counterKeys));
  }
  return counts;
}

struct SnapshotCase {
  const char* name;
  const char* file;  // in the shared folder; null: the sample
  int driversWithReadCountersOnly;
};

void PrintTo(const SnapshotCase& snapshot, std::ostream* out) { *out << snapshot.name; }

const SnapshotCase kSnapshots[] = {
    {"Sample", nullptr, 1},
    {"MacBookPro6_2", "MacBookPro6,2-10.6.7.ioreg", 0},
    {"Macmini6_2", "Macmini6,2-10.8.2.ioreg", 0},
    {"iMac14_2", "iMac14,2-10.9.3.ioreg", 0},
    {"iMac16_1", "iMac16,1-10.11.1.ioreg", 0},
};

class SnapshotDriveStatisticsTest : public SnapshotTest, public testing::WithParamInterface<SnapshotCase> {};

TEST_P(SnapshotDriveStatisticsTest, EveryDriverGivesItsStatistics) {
  std::string path = SampleSnapshotPath();
  if (GetParam().file != nullptr) {
    if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
    path = RegistryDumpsFolder() + "/" + GetParam().file;
  }
  const auto error = snapshot::LoadSnapshots({{path, ""}});
  ASSERT_FALSE(error.has_value()) << *error;
  const std::vector<int> counts = WalkDrivers();
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.size(), MatchingClassNames("IOBlockStorageDriver").size());
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 6), GetParam().driversWithReadCountersOnly);
  EXPECT_EQ(std::count(counts.begin(), counts.end(), 12), counts.size() - GetParam().driversWithReadCountersOnly);
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Snapshots, SnapshotDriveStatisticsTest, kSnapshots, &SnapshotCase::file,
                                [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
