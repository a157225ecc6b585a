// The real snapshots of the shared folder load in full: each plane holds as many entries as the
// save lists for it, the registry shows the save's names, classes, paths and child order, the
// paths that the save quotes in its property values are the paths of the entries they name, the
// platform is each plane's "/" under the name the save gives it there, and matching by a
// superclass finds the drivers that derive from it.
#include "quoted_paths.h"
#include "snapshot_fixture.h"
#include "support/real_saves.h"

#include <snapshot/registry_installer.h>
#include <snapshot/snapshot_loader.h>

#include <IOKit/IOKitLib.h>

#include <filesystem>
#include <map>
#include <set>

namespace kzr::snapshot_test {
namespace {

// What each save holds, counted from the files by other means than the loader (block-storage
// drivers and accelerators: those attached in the IOService plane, which matching looks at;
// quoted paths: distinct property texts that start with a plane of the save and ":/", most of
// them "IOACPIPlane:/_SB/..." and "IOService:/AppleACPIPlatformExpert/...", a few a display's
// preference key "<path>-610-a012" that names no entry; the platform: the root's only child in
// IOService, of class IOPlatformExpertDevice).
struct DumpFacts {
  const char* file;
  size_t entries;
  std::map<std::string, size_t> entriesPerPlane;
  size_t blockStorageDrivers;
  size_t accelerators;
  size_t quotedPaths;
  const char* platform;
};

const DumpFacts kDumps[] = {
    {"MacBookPro6,2-10.6.7.ioreg", 1008,
     {{"IOService", 804}, {"IOACPIPlane", 99}, {"IODeviceTree", 130}, {"IOFireWire", 2}, {"IOPower", 182}, {"IOUSB", 12}}, 3, 2,
     62, "MacBookPro6,2"},
    {"Macmini6,2-10.8.2.ioreg", 830,
     {{"IOService", 502}, {"IOACPIPlane", 142}, {"IODeviceTree", 180}, {"IOFireWire", 3}, {"IOPower", 240}, {"IOUSB", 17}}, 4, 1,
     125, "Macmini6,2"},
    {"iMac14,2-10.9.3.ioreg", 790,
     {{"IOService", 507}, {"IOACPIPlane", 139}, {"IODeviceTree", 167}, {"IOPower", 168}, {"IOUSB", 8}}, 4, 2, 115, "iMac14,2"},
    {"iMac16,1-10.11.1.ioreg", 914,
     {{"IOService", 571}, {"CoreCapture", 11}, {"IO80211Plane", 5}, {"IOACPIPlane", 161}, {"IODeviceTree", 179}, {"IOPower", 196},
      {"IOUSB", 5}}, 3, 1, 139, "iMac16,1"},
};

// How the quoted paths of a save come out of the loaded registry, each miss with what went wrong.
struct QuotedPathCheck {
  size_t resolved = 0;                 // named one entry, whose path is exactly the quoted one
  std::vector<std::string> unnamed;    // name no entry of the save, or several
  std::vector<std::string> differing;  // name one entry, whose path in the registry is another
};

// The entry's path from IORegistryEntryGetPath, or the error it gave; takes and releases a handle.
std::string RegistryPathOf(const snapshot::ModelEntry& entry, const std::string& plane) {
  const io_registry_entry_t handle = kzr::iokit::NewEntryHandle(kzr::iokit::FindEntry(entry.id));
  io_string_t path = {};
  const kern_return_t result = IORegistryEntryGetPath(handle, plane.c_str(), path);
  IOObjectRelease(handle);
  return result == KERN_SUCCESS ? std::string(path) : "error " + std::to_string(result);
}

QuotedPathCheck CheckQuotedPaths(const snapshot::RegistryModel& model, const std::vector<QuotedPath>& quoted) {
  QuotedPathCheck check;
  for (const QuotedPath& one : quoted) {
    const std::vector<snapshot::EntryIndex> named = EntriesNamedBy(model, one);
    if (named.size() != 1) {
      check.unnamed.push_back(one.path + "  (names " + std::to_string(named.size()) + " entries)");
      continue;
    }
    const std::string path = RegistryPathOf(model.entries[named.front()], model.planes[one.plane]);
    if (path == one.path) {
      ++check.resolved;
    } else {
      check.differing.push_back(one.path + "  (the entry's path is " + path + ")");
    }
  }
  return check;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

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

TEST_P(RegistryDumpTest, PathsTheSaveQuotesAreThePathsOfTheEntriesTheyName) {
  snapshot::RegistryModel model;
  ASSERT_FALSE(snapshot::ReadSnapshots({{path_, ""}}, model).has_value());
  const std::vector<QuotedPath> quoted = QuotedPaths(model);
  std::vector<std::string> texts;
  for (const QuotedPath& one : quoted) texts.push_back(one.path);
  EXPECT_EQ(quoted.size(), GetParam().quotedPaths) << Lines(texts);
  snapshot::InstallRegistry(model);
  const QuotedPathCheck check = CheckQuotedPaths(model, quoted);
  EXPECT_GT(4 * check.resolved, 3 * quoted.size()) << check.resolved << " of " << quoted.size()
                                                   << " quoted paths resolve; these do not:" << Lines(check.unnamed)
                                                   << Lines(check.differing);
  EXPECT_TRUE(check.differing.empty()) << Lines(check.differing);
}

// The root's first child in `plane`, a handle the caller owns; 0 when there is none.
io_registry_entry_t FirstChildOfTheRoot(const char* plane) {
  const io_registry_entry_t root = IORegistryGetRootEntry(kIOMasterPortDefault);
  io_iterator_t children = 0;
  io_registry_entry_t child = 0;
  if (IORegistryEntryGetChildIterator(root, plane, &children) == KERN_SUCCESS) {
    child = IOIteratorNext(children);
    IOObjectRelease(children);
  }
  IOObjectRelease(root);
  return child;
}

// One entry, the platform, is the root's first child in each plane, named there as the save names
// it, with the plane's "/" as its path.
TEST_P(RegistryDumpTest, ThePlatformIsEachPlanesSlash) {
  ASSERT_FALSE(snapshot::LoadSnapshots({{path_, ""}}).has_value());
  const std::pair<const char*, const char*> namesInPlanes[] = {
      {"IOService", GetParam().platform}, {"IODeviceTree", "/"}, {"IOACPIPlane", "acpi"}};
  std::set<uint64_t> platformIds;
  for (const auto& [plane, name] : namesInPlanes) {
    SCOPED_TRACE(plane);
    const io_registry_entry_t platform = FirstChildOfTheRoot(plane);
    io_name_t nameInPlane = {}, className = {};
    io_string_t path = {};
    EXPECT_EQ(IORegistryEntryGetNameInPlane(platform, plane, nameInPlane), KERN_SUCCESS);
    EXPECT_STREQ(nameInPlane, name);
    EXPECT_EQ(IOObjectGetClass(platform, className), KERN_SUCCESS);
    EXPECT_STREQ(className, "IOPlatformExpertDevice");
    EXPECT_EQ(IORegistryEntryGetPath(platform, plane, path), KERN_SUCCESS);
    EXPECT_EQ(std::string(path), std::string(plane) + ":/");
    platformIds.insert(kzr::iokit::EntryId(kzr::iokit::EntryOfHandle(platform)));
    IOObjectRelease(platform);
  }
  EXPECT_EQ(platformIds.size(), 1u);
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

KZR_INSTANTIATE_OVER_REAL_SAVES(SharedDumps, RegistryDumpTest, kDumps, &DumpFacts::file, DumpName);

}  // namespace
}  // namespace kzr::snapshot_test
