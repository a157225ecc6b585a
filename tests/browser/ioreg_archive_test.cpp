// A save printed by `ioreg -a -l` and read back as an `ioreg -a` list holds the save's IOService
// plane: every entry in its place with its name, location, class, counts and state, and its
// properties (a property list's dictionaries come back sorted by key, so they are compared as
// sets of members; a name longer than ioreg's 127 bytes comes back as ioreg gets it, cut short).
#include <snapshot/snapshot_loader.h>

#include <algorithm>

#include "browser_fixture.h"

namespace kzr::browser_test {
namespace {

using snapshot::EntryIndex;
using snapshot::PropertyValue;
using snapshot::RegistryModel;

// The value with every dictionary's members sorted by key, at any depth.
PropertyValue Sorted(PropertyValue value) {
  if (auto* array = value.As<snapshot::PropertyArray>()) {
    for (PropertyValue& element : *array) element = Sorted(std::move(element));
  } else if (auto* dictionary = value.As<snapshot::PropertyDictionary>()) {
    for (auto& member : *dictionary) member.second = Sorted(std::move(member.second));
    std::stable_sort(dictionary->begin(), dictionary->end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return value;
}

class TreeComparison {
 public:
  TreeComparison(const RegistryModel& save, const RegistryModel& archive)
      : save_(save), archive_(archive), savePlane_(PlaneOf(save)), archivePlane_(PlaneOf(archive)) {}

  // Compares the entries at the two places and, depth first, their children.
  void Compare(EntryIndex a, EntryIndex b, const std::string& path) {
    const std::string here = path + "/" + save_.NameInPlane(a, savePlane_);
    // Names come through Name, which reads them as ioreg does, into 128 bytes.
    const std::string& name = save_.NameInPlane(a, savePlane_);
    const std::string& archivedName = archive_.NameInPlane(b, archivePlane_);
    if (name.size() < 128) EXPECT_EQ(archivedName, name) << here;
    else EXPECT_TRUE(archivedName.size() > 120 && archivedName.size() < 128 && name.compare(0, archivedName.size(), archivedName) == 0) << here;
    EXPECT_EQ(archive_.ClassOf(b), save_.ClassOf(a)) << here;
    EXPECT_EQ(Location(archive_, b, archivePlane_), Location(save_, a, savePlane_)) << here;
    EXPECT_EQ(archive_.entries[b].retainCount, save_.entries[a].retainCount) << here;
    EXPECT_EQ(archive_.entries[b].busyState, save_.entries[a].busyState) << here;
    EXPECT_EQ(archive_.entries[b].status.serviceState, save_.entries[a].status.serviceState) << here;
    EXPECT_TRUE(Sorted(archive_.entries[b].properties) == Sorted(save_.entries[a].properties)) << here;
    const std::vector<EntryIndex> none;
    const auto* savePlace = save_.FindPlace(a, savePlane_);
    const auto* archivePlace = archive_.FindPlace(b, archivePlane_);
    const std::vector<EntryIndex>& saveChildren = savePlace ? savePlace->children : none;
    const std::vector<EntryIndex>& archiveChildren = archivePlace ? archivePlace->children : none;
    ASSERT_EQ(archiveChildren.size(), saveChildren.size()) << here;
    for (size_t i = 0; i < saveChildren.size() && !testing::Test::HasFailure(); ++i) Compare(saveChildren[i], archiveChildren[i], here);
  }

 private:
  static snapshot::PlaneIndex PlaneOf(const RegistryModel& model) {
    return static_cast<snapshot::PlaneIndex>(std::find(model.planes.begin(), model.planes.end(), "IOService") - model.planes.begin());
  }
  static std::string Location(const RegistryModel& model, EntryIndex entry, snapshot::PlaneIndex plane) {
    const auto* place = model.FindPlace(entry, plane);
    return place ? place->location : "";
  }

  const RegistryModel& save_;
  const RegistryModel& archive_;
  snapshot::PlaneIndex savePlane_, archivePlane_;
};

class IoregArchiveTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(IoregArchiveTest, ReadBackHoldsTheSavesPlane) {
  const std::string save = SnapshotOfCase(GetParam());
  const BrowserRun run = Run({"--snapshot", save, "ioreg", "-a", "-l"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  RegistryModel saved, archived;
  ASSERT_FALSE(snapshot::ReadSnapshots({{save, ""}}, saved).has_value());
  const std::optional<std::string> error = snapshot::ReadSnapshots({{WriteTempFile("archive.plist", run.out), "IOService"}}, archived);
  ASSERT_FALSE(error.has_value()) << *error;
  TreeComparison(saved, archived).Compare(saved.root, archived.root, "IOService:");
}

std::vector<std::string> RealSaves() {
  std::vector<std::string> saves;
  for (const std::string& file : RegistryDumpFiles()) {
    if (file.size() > 6 && file.substr(file.size() - 6) == ".ioreg") saves.push_back(file);
  }
  return saves;
}

// The bundled sample under valgrind too; the real saves, which repeat its paths, in the plain
// and sanitizer runs.
INSTANTIATE_TEST_SUITE_P(Sample, IoregArchiveTest, testing::Values(std::string()), SaveFileTestName);
INSTANTIATE_TEST_SUITE_P(Sample_MoreSaves, IoregArchiveTest, testing::ValuesIn(RealSaves()), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
