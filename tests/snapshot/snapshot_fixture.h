// What the snapshot tests share: a fixture that empties the registry around each test (so that
// the property values a test installs are released before the books are checked), a temporary
// folder, and two walks of one plane that give comparable listings: one through the public
// I/O Kit calls, one over a snapshot model.
#ifndef KZR_TESTS_SNAPSHOT_SNAPSHOT_FIXTURE_H
#define KZR_TESTS_SNAPSHOT_SNAPSHOT_FIXTURE_H

#include "support/balanced_books.h"

#include <snapshot/registry_model.h>

#include <IOKitStandIn.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kzr::snapshot_test {

// One entry met in a depth-first walk of a plane from the root, children in registry order.
// Where the route from the root passes an entry with several parents in the plane, the path
// (which follows first parents) is kept to its last component.
struct WalkedEntry {
  int depth = 0;
  std::string name;
  std::string className;
  std::string path;
  size_t childCount = 0;
  bool operator==(const WalkedEntry&) const = default;
};
void PrintTo(const WalkedEntry& entry, std::ostream* out);

// The plane as the installed registry shows it through IORegistryGetRootEntry, the child and
// parent iterators, IORegistryEntryGetNameInPlane, IOObjectGetClass and IORegistryEntryCopyPath.
std::vector<WalkedEntry> WalkRegistry(const std::string& plane);
// How many distinct entries the plane holds, the root included (through the public calls).
size_t CountEntriesInPlane(const std::string& plane);
// The class names of the services that IOServiceGetMatchingServices gives for `className`.
std::vector<std::string> MatchingClassNames(const std::string& className);
// How many properties each of those services has (IORegistryEntryCreateCFProperties).
std::vector<size_t> PropertyCounts(const std::string& className);
// The plane as `model` describes it, with paths in the I/O Kit form "Plane:/name@location/..."
// (platform/iokit_path_form.h): the root's first child in the plane is "Plane:/" and adds no component.
std::vector<WalkedEntry> WalkModel(const snapshot::RegistryModel& model, const std::string& plane);
// The entries of `plane` in the order of WalkModel (depth first from the root, children in
// order; an entry with several parents once under each).
std::vector<snapshot::EntryIndex> EntriesInWalk(const snapshot::RegistryModel& model, const std::string& plane);

class SnapshotTest : public BalancedBooksTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A file in this test's temporary folder holding `bytes`; returns its path.
  std::string WriteTempFile(const std::string& name, const std::string& bytes);
  std::string TempPath(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

// The shared real snapshots; empty when the folder is absent.
std::string RegistryDumpsFolder();
// The real `ioreg -l` dumps as people share them, with ioreg's quirks and hand edits; empty when absent.
std::string QuirkyDumpsFolder();
// The sample registry that the project ships.
std::string SampleSnapshotPath();

}  // namespace kzr::snapshot_test

#endif
