// match CLASS: MatchingServices as host code receives it, one path a line or a JSON array of
// nodes. A superclass finds the services of every class derived from it.
#include <snapshot/snapshot_loader.h>

#include <algorithm>
#include <filesystem>

#include "browser_fixture.h"
#include "model_tree.h"
#include "support/real_saves.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

// "Name <class Class>" of each service of the IOService plane whose class chain holds
// `className`, each entry once, sorted.
std::vector<std::string> ModelServicesOf(const snapshot::RegistryModel& model, const std::string& className) {
  // Works the answer out from the model alone, without the browser's matching, so that the two can
  // be checked against each other.
  const ModelPlane plane(model, "IOService");
  std::vector<bool> seen(model.entries.size());
  // The walk starts below the root, so the root itself is never counted as a service.
  std::vector<snapshot::EntryIndex> pending = plane.Children(model.root);
  std::vector<std::string> services;
  while (!pending.empty()) {
    const snapshot::EntryIndex entry = pending.back();
    pending.pop_back();
    // An entry with several parents is pushed once for each of them; only the first visit counts.
    // This also ends the walk should entries form a loop.
    if (seen[entry]) continue;
    seen[entry] = true;
    // The chain holds the entry's own class first and its superclasses too, so searching all of it
    // finds derived classes, while front() is the class to print.
    const std::vector<std::string>& chain = model.classChains[model.entries[entry].classChain];
    if (std::find(chain.begin(), chain.end(), className) != chain.end()) {
      // An empty name becomes "" here, just as BrowserServices turns a null name into "", so
      // nameless entries compare equal.
      services.push_back(AsNameMember(model.NameInPlane(entry, plane.index())).value_or("") + " <class " + chain.front() + ">");
    }
    for (snapshot::EntryIndex child : plane.Children(entry)) pending.push_back(child);
  }
  // The stack visits the last child first, which is not an order to compare by. Sorting leaves
  // equal lines in place, so two services of the same name and class must also be found twice.
  std::sort(services.begin(), services.end());
  return services;
}

// Spells the browser's nodes the way ModelServicesOf spells the model's entries; a change to the
// format of one has to be made in both.
std::vector<std::string> BrowserServices(const json& nodes) {
  std::vector<std::string> services;
  for (const json& node : nodes) {
    const std::string name = node["name"].is_string() ? node["name"].get<std::string>() : "";
    services.push_back(name + " <class " + node["class"].get<std::string>() + ">");
  }
  std::sort(services.begin(), services.end());
  return services;
}

// How many of the nodes are of a class other than `className`.
size_t SubclassServices(const json& nodes, const std::string& className) {
  // Each node's class is its own, most derived one, so any difference from the matched name means
  // a subclass.
  return static_cast<size_t>(std::count_if(nodes.begin(), nodes.end(), [&](const json& n) { return n["class"] != className; }));
}

class MatchTest : public BrowserTest {};

TEST_F(MatchTest, TextGivesOnePathALine) {
  const BrowserRun run = Run({"match", "TinyBlockDriver", "--snapshot", WriteSave(MakeTinyRegistry())});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "IOService:/B/B1\n");
}

// The nodes come in registry order and are flat: A@1 reports two children by count, yet carries no
// "children" member.
TEST_F(MatchTest, NodesCarryTheirMembers) {
  const json nodes = RunJson({"match", "TinyBus", "--snapshot", WriteSave(MakeTinyRegistry())});
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0]["path"], "IOService:/A@1");
  EXPECT_EQ(nodes[0]["childCount"], 2);
  EXPECT_EQ(nodes[1]["path"], "IOService:/B");
  EXPECT_FALSE(nodes[0].contains("children"));
}

// A row is only useful if its file has a service of a class derived from className; the test fails
// on a row without one.
struct SuperclassCase {
  const char* name;
  const char* file;       // in the shared dumps, or "" for the bundled sample
  const char* className;  // a superclass with services of derived classes
};

void PrintTo(const SuperclassCase& c, std::ostream* out) { *out << c.name; }

const SuperclassCase kSuperclassCases[] = {
    {"SampleBlockStorageDrivers", "", "IOBlockStorageDriver"},
    {"SampleServices", "", "IOService"},
    {"MacBookProBlockStorageDrivers", "MacBookPro6,2-10.6.7.ioreg", "IOBlockStorageDriver"},
    {"MacBookProAccelerators", "MacBookPro6,2-10.6.7.ioreg", "IOAccelerator"},
    {"MacminiBlockStorageDevices", "Macmini6,2-10.8.2.ioreg", "IOBlockStorageDevice"},
    {"iMac14BlockStorageDevices", "iMac14,2-10.9.3.ioreg", "IOBlockStorageDevice"},
    {"iMac14HIDevices", "iMac14,2-10.9.3.ioreg", "IOHIDevice"},
    {"iMac16BlockStorageDevices", "iMac16,1-10.11.1.ioreg", "IOBlockStorageDevice"},
    {"iMac16Accelerators", "iMac16,1-10.11.1.ioreg", "IOAccelerator"},
};

class SuperclassMatchTest : public MatchTest, public testing::WithParamInterface<SuperclassCase> {};

TEST_P(SuperclassMatchTest, FindsTheServicesOfDerivedClasses) {
  std::string path = SampleSnapshotPath();
  // An empty file name keeps the bundled sample, so those rows run even where the shared dumps are
  // absent.
  if (*GetParam().file) {
    path = std::string(KZR_SHARED_DIR) + "/registry-dumps/" + GetParam().file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared registry dump " << GetParam().file;
  }
  snapshot::RegistryModel model;
  // ReadSnapshots returns a value only when it fails, so an empty result means the model was
  // filled.
  ASSERT_FALSE(snapshot::ReadSnapshots({{path, ""}}, model).has_value());
  const json nodes = RunJson({"match", GetParam().className, "--snapshot", path});
  EXPECT_EQ(BrowserServices(nodes), ModelServicesOf(model, GetParam().className));
  // Keeps the comparison meaningful: if every service were of exactly the named class, a match
  // that ignored superclasses would pass as well.
  EXPECT_GT(SubclassServices(nodes, GetParam().className), 0u);
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Snapshots, SuperclassMatchTest, kSuperclassCases, &SuperclassCase::file, CaseName());

}  // namespace
}  // namespace kzr::browser_test
