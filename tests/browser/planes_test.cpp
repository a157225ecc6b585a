// Planes as the commands name them: `planes` lists the snapshot's planes (those whose root has
// children) with their entries counted as the snapshot holds them; a plane that is not one of
// them, in --plane, in a path or in a PLANE= that misses a known plane by case or a letter or
// two, is one line naming the planes and exit 2; diff --plane reads its files in that plane.
#include <snapshot/snapshot_loader.h>

#include <set>

#include "browser_fixture.h"
#include "model_tree.h"
#include "support/real_saves.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

// The entries with a place in the plane, the root included.
size_t EntriesInPlane(const snapshot::RegistryModel& model, const std::string& plane) {
  std::set<snapshot::EntryIndex> reached{model.root};
  std::vector<snapshot::EntryIndex> pending{model.root};
  const ModelPlane modelPlane(model, plane);
  while (!pending.empty()) {
    const snapshot::EntryIndex entry = pending.back();
    pending.pop_back();
    for (const snapshot::EntryIndex child : modelPlane.Children(entry)) {
      if (reached.insert(child).second) pending.push_back(child);
    }
  }
  return reached.size();
}

class PlanesCountTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(PlanesCountTest, EveryPlaneWithEntriesAndItsCount) {
  const std::string file = SnapshotOfCase(GetParam());
  const snapshot::RegistryModel model = ReadModel({file});
  json expected = json::object();
  for (const std::string& plane : model.planes) {
    const size_t entries = EntriesInPlane(model, plane);
    if (entries > 1) expected[plane] = entries;
  }
  EXPECT_EQ(RunJson({"planes", "--snapshot", file}), expected);
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, PlanesCountTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

TEST_F(BrowserTest, PlanesTextIsOneAlignedLineAPlane) {
  const BrowserRun run = Run({"planes", "--snapshot", WriteSave(MakeTinyRegistry())});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "IOService     9\nIODeviceTree  3\n");
}

struct UnknownPlaneCase {
  const char* name;
  std::vector<std::string> arguments;  // run over the tiny registry, as "--snapshot FILE" or PLANE=FILE
  const char* message;
};

void PrintTo(const UnknownPlaneCase& c, std::ostream* out) { *out << c.name; }

const char kTinyPlanes[] = "; its planes: IOService, IODeviceTree\n";

const UnknownPlaneCase kUnknownPlanes[] = {
    {"Tree", {"tree", "--plane", "Foo"}, "kzr-ioreg: no plane \"Foo\" in the snapshot"},
    {"PlaneWithoutEntries", {"tree", "--plane", "IOUSB"}, "kzr-ioreg: no plane \"IOUSB\" in the snapshot"},
    {"Find", {"find", "--plane", "IODevicetree", "--name", "A"}, "kzr-ioreg: no plane \"IODevicetree\" in the snapshot"},
    {"Show", {"show", "IOSomething:/A"}, "kzr-ioreg: no plane \"IOSomething\" in the snapshot"},
    {"Child", {"child", "Foo:/", "0"}, "kzr-ioreg: no plane \"Foo\" in the snapshot"},
};

class UnknownPlaneTest : public BrowserTest, public testing::WithParamInterface<UnknownPlaneCase> {};

TEST_P(UnknownPlaneTest, IsOneLineNamingThePlanesAndExit2) {
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.end(), {"--snapshot", WriteSave(MakeTinyRegistry())});
  const BrowserRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, GetParam().message + std::string(kTinyPlanes));
}

INSTANTIATE_TEST_SUITE_P(Planes, UnknownPlaneTest, testing::ValuesIn(kUnknownPlanes), CaseName());

struct NamedPlaneCase {
  const char* name;
  const char* plane;
  bool accepted;
};

void PrintTo(const NamedPlaneCase& c, std::ostream* out) { *out << c.name; }

const NamedPlaneCase kNamedPlanes[] = {
    {"KnownPlane", "IODeviceTree", true},
    {"PlaneOfItsOwn", "IOACPIPlane", true},
    {"LetterCase", "IODevicetree", false},
    {"OneLetterShort", "IODeviceTre", false},
    {"TwoLettersSwapped", "IOSrevice", false},
    {"ThreeLettersOff", "IOUSBXYZ", true},
};

class NamedPlaneTest : public BrowserTest, public testing::WithParamInterface<NamedPlaneCase> {};

// The text of a plane, named as "PLANE=FILE" beside the sample's save.
TEST_P(NamedPlaneTest, TypoOfAKnownPlaneIsRefused) {
  const std::string text = "+-o Root  <class IORegistryEntry, id 0x100000100>\n  +-o Extra  <class IOService, id 0x100000999>\n";
  const std::string file = WriteTempFile("plane.txt", text);
  const std::string named = std::string(GetParam().plane) + "=" + file;
  const BrowserRun run = Run({"planes", "--snapshot", named});
  if (GetParam().accepted) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(GetParam().plane) + "  2\n");
  } else {
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "kzr-ioreg: no plane \"" + std::string(GetParam().plane) + "\" (" + named +
                           ") in I/O Kit; its planes: IOService, IODeviceTree, IOPower, IOUSB, IOFireWire, IOAudio\n");
  }
}

INSTANTIATE_TEST_SUITE_P(Planes, NamedPlaneTest, testing::ValuesIn(kNamedPlanes), CaseName());

// Two `ioreg -l` texts of one plane, without PLANE=: diff --plane reads both in it.
TEST_F(BrowserTest, DiffReadsUnnamedFilesInItsPlane) {
  const std::string before = WriteTempFile("a.txt", "+-o Root  <class IORegistryEntry>\n  +-o dt  <class IOService>\n    +-o A  <class IOService>\n");
  const std::string after = WriteTempFile("b.txt", "+-o Root  <class IORegistryEntry>\n  +-o dt  <class IOService>\n    +-o B  <class IOService>\n");
  const BrowserRun run = Run({"diff", "--plane", "IODeviceTree", before, after});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "--- " + before + "\n+++ " + after + "\n+IODeviceTree:/B\n-IODeviceTree:/A\n");
  const BrowserRun save = Run({"diff", "--plane", "IODeviceTree", SampleSnapshotPath(), SampleSnapshotPath()});
  EXPECT_EQ(save.exitCode, 0) << save.err;  // a save keeps its own planes
}

}  // namespace
}  // namespace kzr::browser_test
