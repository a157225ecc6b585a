// Every path the browser prints leads back to its entry: names holding "/", same-named siblings
// that only what lies below them tells apart (the walk goes back and tries the next), names that
// I/O Kit cuts at 127 bytes, entries without a name, and "PLANE:/" as the platform; then every
// entry of every plane of the bundled sample and of every real save and dump, found again by its
// Path with the same members.
#include <IOKitStandIn.h>
#include <sample_builder.h>
#include <snapshot/snapshot_loader.h>

#include <algorithm>
#include <map>

#include "browser_fixture.h"
#include "support/real_saves.h"
#include "walk/entry_path.h"
#include "walk/tree_walk.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

const std::string kLongName(200, 'n');

// The platform with names that a first-match walk by components cut at "/" gets wrong.
snapshot::RegistryModel MakeAwkwardRegistry() {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"},
                              {"IOPlatformExpertDevice", "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Awkward1,1");
  const auto keyboard = builder.Add(platform, "IOService", "Keyboard / Trackpad", "80500000");
  builder.Add(keyboard, "IOService", "Keyboard / Boot", "1");
  builder.Add(keyboard, "IOService", "Keyboard");  // what "Keyboard / Boot@1" starts with
  const auto port = builder.Add(platform, "IOService", "Port");
  builder.Add(port, "IOService", "en1");
  builder.Add(builder.Add(port, "IOService", "en1"), "IOService", "IONetworkStack");  // under the second en1
  builder.Add(builder.Add(platform, "IOService", kLongName), "IOService", "Below");
  builder.Add(platform, "IOService", "", "0:1");
  builder.Add(builder.Add(builder.Root(), "IOService", "IOResources"), "IOService", "Resource");
  return builder.Finish();
}

class PathResolutionTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    snapshot_ = WriteSave(MakeAwkwardRegistry());
  }
  std::string snapshot_;
};

struct PathCase {
  const char* name;
  std::string path;
  std::string foundPath;  // the Path of the entry found
  std::string foundName;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

const PathCase kPaths[] = {
    {"PlatformIsThePlanesSlash", "IOService:/", "IOService:/", "Awkward1,1"},
    {"NameHoldingASlash", "IOService:/Keyboard / Trackpad@80500000", "IOService:/Keyboard / Trackpad@80500000",
     "Keyboard / Trackpad"},
    {"NameHoldingASlashWithoutLocation", "IOService:/Keyboard / Trackpad", "IOService:/Keyboard / Trackpad@80500000",
     "Keyboard / Trackpad"},
    {"SlashNamesNested", "IOService:/Keyboard / Trackpad@80500000/Keyboard / Boot@1",
     "IOService:/Keyboard / Trackpad@80500000/Keyboard / Boot@1", "Keyboard / Boot"},
    {"PlainNameBesideASlashName", "IOService:/Keyboard / Trackpad/Keyboard", "IOService:/Keyboard / Trackpad@80500000/Keyboard",
     "Keyboard"},
    {"SecondSiblingOfOneName", "IOService:/Port/en1/IONetworkStack", "IOService:/Port/en1/IONetworkStack", "IONetworkStack"},
    {"FirstSiblingOfOneName", "IOService:/Port/en1", "IOService:/Port/en1", "en1"},
    {"NameLongerThanIOKitsNames", "IOService:/" + kLongName + "/Below", "IOService:/" + kLongName + "/Below", "Below"},
    {"NoNameOnlyALocation", "IOService:/@0:1", "IOService:/@0:1", ""},
    {"RootsOtherChild", "IOService:/IOResources/Resource", "IOService:/IOResources/Resource", "Resource"},
    {"DoubledSlashes", "IOService://Port//en1/", "IOService:/Port/en1", "en1"},
};

class AwkwardPathTest : public PathResolutionTest, public testing::WithParamInterface<PathCase> {};

TEST_P(AwkwardPathTest, ShowFindsTheEntry) {
  const json shown = RunJson({"show", GetParam().path, "--snapshot", snapshot_});
  EXPECT_EQ(shown["path"], GetParam().foundPath);
  EXPECT_EQ(shown["name"].is_null() ? "" : shown["name"].get<std::string>(), GetParam().foundName);
}

INSTANTIATE_TEST_SUITE_P(Paths, AwkwardPathTest, testing::ValuesIn(kPaths), CaseName());

const PathCase kMissing[] = {
    {"SlashNameCutShort", "IOService:/Keyboard / Track", "IOService:/Keyboard ", ""},
    {"BelowTheWrongSibling", "IOService:/Port/en1/Other", "IOService:/Port/en1/Other", ""},
    {"LongNameCutAsIOKitCutsIt", "IOService:/" + kLongName.substr(0, 127) + "/Below", "IOService:/" + kLongName.substr(0, 127), ""},
};

class AwkwardMissingTest : public PathResolutionTest, public testing::WithParamInterface<PathCase> {};

TEST_P(AwkwardMissingTest, ShowNamesWhereTheWalkStopped) {
  const BrowserRun run = Run({"show", GetParam().path, "--snapshot", snapshot_});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.err, "kzr-ioreg: no entry " + GetParam().foundPath + "\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, AwkwardMissingTest, testing::ValuesIn(kMissing), CaseName());

// What tells entries apart through the node's members.
struct Members {
  std::optional<std::string> name, className;
  int32_t busy = 0, retainCount = 0, childCount = 0, parentCount = 0, dataCount = 0;
  bool operator==(const Members&) const = default;
};

Members MembersOf(ioreg::RegistryReader& reader, const host::ObjectRef& node) {
  return {reader.Text(node, "Name"),          reader.Text(node, "IOClass"),       reader.Integer(node, "Busy"),
          reader.Integer(node, "RetainCount"), reader.Integer(node, "ChildCount"), reader.Integer(node, "ParentCount"),
          reader.Integer(node, "DataCount")};
}

// Each Path the walk meets, with the members of every entry met under it but the root (whose path
// is the platform's). Entries of one path that nothing tells apart (same-named siblings without a
// location) are one path's several entries.
class PathCollector : public ioreg::TreeSink {
 public:
  explicit PathCollector(ioreg::RegistryReader& reader) : reader_(reader) {}
  void Enter(const host::ObjectRef& node, const ioreg::TreePlace& place) override {
    if (!node || place.depth == 0) return;
    if (const std::optional<std::string> path = reader_.Text(node, "Path")) met[*path].push_back(MembersOf(reader_, node));
  }
  void BeginChildren() override {}
  void EndChildren() override {}
  void Leave() override {}

  std::map<std::string, std::vector<Members>> met;

 private:
  ioreg::RegistryReader& reader_;
};

// Whether `found` is one of the entries met under the path (the one, where they are one entry or
// look alike).
bool IsEntryOfPath(const Members& found, const std::vector<Members>& met) {
  return std::find(met.begin(), met.end(), found) != met.end();
}

class EveryPathTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(EveryPathTest, EveryEntryOfEveryPlaneIsFoundByItsPath) {
  ASSERT_FALSE(snapshot::LoadSnapshots({{SnapshotOfCase(GetParam()), ""}}).has_value());
  host::Host host({.version = 2019.1, .pluginPath = KZR_PLUGIN_PATH});
  ioreg::RegistryReader reader(host);
  size_t planesWalked = 0;
  for (const std::string& plane : iokit::PlaneNames()) {
    PathCollector collector(reader);
    ioreg::WalkTree(reader, reader.PlaneRoot(plane), std::nullopt, collector);
    planesWalked += collector.met.empty() ? 0 : 1;
    std::vector<std::string> wrong;
    for (const auto& [path, met] : collector.met) {
      std::string missing;
      const host::ObjectRef found = ioreg::FindEntry(reader, ioreg::ParseEntryPath(path), &missing);
      if (!found || reader.Text(found, "Path") != path || !IsEntryOfPath(MembersOf(reader, found), met)) wrong.push_back(path);
    }
    EXPECT_EQ(wrong.size(), 0u) << plane << " of " << collector.met.size() << ", first: " << (wrong.empty() ? "" : wrong[0]);
  }
  EXPECT_GT(planesWalked, 0u);
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, EveryPathTest, SampleAndSaveFiles(), [](const std::string& file) { return file; },
                                SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
