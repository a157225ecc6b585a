// The real snapshots of the shared folder load in full: each plane holds as many entries as the
// save lists for it, the registry shows the save's names, classes, paths and child order, and
// matching by a superclass finds the drivers that derive from it.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

#include <filesystem>
#include <map>

namespace kzr::snapshot_test {
namespace {

// What each save holds, counted from the files by other means than the loader (block-storage
// drivers and accelerators: those attached in the IOService plane, which matching looks at).
struct DumpFacts {
  const char* file;
  size_t entries;
  std::map<std::string, size_t> entriesPerPlane;
  size_t blockStorageDrivers;
  size_t accelerators;
};

const DumpFacts kDumps[] = {
    {"MacBookPro6,2-10.6.7.ioreg", 1008,
     {{"IOService", 804}, {"IOACPIPlane", 99}, {"IODeviceTree", 130}, {"IOFireWire", 2}, {"IOPower", 182}, {"IOUSB", 12}}, 3, 2},
    {"Macmini6,2-10.8.2.ioreg", 830,
     {{"IOService", 502}, {"IOACPIPlane", 142}, {"IODeviceTree", 180}, {"IOFireWire", 3}, {"IOPower", 240}, {"IOUSB", 17}}, 4, 1},
    {"iMac14,2-10.9.3.ioreg", 790,
     {{"IOService", 507}, {"IOACPIPlane", 139}, {"IODeviceTree", 167}, {"IOPower", 168}, {"IOUSB", 8}}, 4, 2},
    {"iMac16,1-10.11.1.ioreg", 914,
     {{"IOService", 571}, {"CoreCapture", 11}, {"IO80211Plane", 5}, {"IOACPIPlane", 161}, {"IODeviceTree", 179}, {"IOPower", 196},
      {"IOUSB", 5}}, 3, 1},
};

void PrintTo(const DumpFacts& facts, std::ostream* out) { *out << facts.file; }

class RegistryDumpTest : public SnapshotTest, public testing::WithParamInterface<DumpFacts> {
 protected:
  void SetUp() override {
    SnapshotTest::SetUp();
    if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
    path_ = RegistryDumpsFolder() + "/" + GetParam().file;
  }

  std::string path_;
};

TEST_P(RegistryDumpTest, EveryPlaneHoldsTheSavesEntries) {
  ASSERT_FALSE(snapshot::LoadSnapshots({{path_, ""}}).has_value());
  EXPECT_EQ(kzr::iokit::EntryCount(), GetParam().entries);
  for (const auto& [plane, count] : GetParam().entriesPerPlane) EXPECT_EQ(CountEntriesInPlane(plane), count) << plane;
}

TEST_P(RegistryDumpTest, RegistryShowsTheSavesNamesClassesPathsAndChildOrder) {
  snapshot::RegistryModel model;
  ASSERT_FALSE(snapshot::ReadSnapshots({{path_, ""}}, model).has_value());
  std::map<std::string, std::vector<WalkedEntry>> expected;
  for (const auto& [plane, count] : GetParam().entriesPerPlane) expected[plane] = WalkModel(model, plane);
  ASSERT_FALSE(snapshot::LoadSnapshots({{path_, ""}}).has_value());
  for (const auto& [plane, walk] : expected) {
    SCOPED_TRACE(plane);
    ASSERT_GE(walk.size(), GetParam().entriesPerPlane.at(plane));
    EXPECT_EQ(WalkRegistry(plane), walk);
  }
}

TEST_P(RegistryDumpTest, MatchingBySuperclassFindsDerivedDrivers) {
  ASSERT_FALSE(snapshot::LoadSnapshots({{path_, ""}}).has_value());
  EXPECT_EQ(MatchingClassNames("IOBlockStorageDriver").size(), GetParam().blockStorageDrivers);
  EXPECT_EQ(MatchingClassNames("IOAccelerator").size(), GetParam().accelerators);
}

std::string DumpName(const testing::TestParamInfo<DumpFacts>& info) {
  std::string name = info.param.file;
  name = name.substr(0, name.find('-'));
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(SharedDumps, RegistryDumpTest, testing::ValuesIn(kDumps), DumpName);

}  // namespace
}  // namespace kzr::snapshot_test
