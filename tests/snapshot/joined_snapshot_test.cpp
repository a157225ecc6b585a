// `ioreg -a` files of one machine, one plane each, are joined by entry ID: the registry then
// shows each file's plane as the save of that machine does, and an entry met in several files
// is one entry. The shared `ioreg -a -r` file's subtree hangs from the root.
#include "snapshot_fixture.h"
#include "sample_description.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

#include <set>

namespace kzr::snapshot_test {
namespace {

using snapshot::PlistForm;

// Each test loads one or more files through LoadSnapshots and then asks the emulated registry,
// through IOKit calls or the walk helpers, what it holds. In the parameterized suite one in-memory
// model is both the source of the plane files and the expected answer, so a difference lies in the
// writing, loading or joining. The other suite compares a shared dump with literal values and
// skips when its folder is not there. Loading has to succeed before any query, hence the fatal
// assertions around it.
class JoinedSnapshotTest : public SnapshotTest, public testing::WithParamInterface<PlistForm> {
 protected:
  std::string PlaneFile(const std::string& plane) {
    const auto bytes = snapshot::IoregPlistBytes(sample_, plane, GetParam());
    // A fatal assertion needs a function returning void, so a failed encoding is only recorded
    // here and an empty file is written.
    EXPECT_TRUE(bytes.has_value());
    return WriteTempFile(plane + ".plist", bytes.value_or(""));
  }

  snapshot::RegistryModel sample_ = gen::MakeSampleRegistry();
};

TEST_P(JoinedSnapshotTest, PlanesFromSeveralFilesShowTheMachine) {
  const std::vector<snapshot::SnapshotSource> sources = {
      snapshot::ParseSnapshotArgument(PlaneFile("IOService")),
      snapshot::ParseSnapshotArgument("IODeviceTree=" + PlaneFile("IODeviceTree")),
      snapshot::ParseSnapshotArgument("IOUSB=" + PlaneFile("IOUSB"))};
  const auto error = snapshot::LoadSnapshots(sources);
  ASSERT_FALSE(error.has_value()) << *error;
  // The planes are walked only after all three files are loaded, so a later file that disturbed an
  // earlier plane would show.
  for (const char* plane : {"IOService", "IODeviceTree", "IOUSB"}) {
    SCOPED_TRACE(plane);
    EXPECT_EQ(WalkRegistry(plane), WalkModel(sample_, plane));
  }
}

// The entries reachable from the root in `plane`.
std::set<snapshot::EntryIndex> ReachableIn(const snapshot::RegistryModel& model, snapshot::PlaneIndex plane) {
  std::set<snapshot::EntryIndex> reached = {model.root};
  std::vector<snapshot::EntryIndex> pending = {model.root};
  while (!pending.empty()) {
    const snapshot::PlanePlace* place = model.FindPlace(pending.back(), plane);
    pending.pop_back();
    // An entry without a place in the plane counts as a leaf. The conditional yields a vector by
    // value, which the loop keeps alive until it ends.
    for (snapshot::EntryIndex child : place ? place->children : std::vector<snapshot::EntryIndex>()) {
      // The set doubles as the visited mark: an entry with two parents is queued once, and a cycle
      // cannot keep the loop running.
      if (reached.insert(child).second) pending.push_back(child);
    }
  }
  return reached;
}

TEST_P(JoinedSnapshotTest, EntryInSeveralFilesIsOneEntry) {
  ASSERT_FALSE(snapshot::LoadSnapshots({{PlaneFile("IOService"), ""}, {PlaneFile("IODeviceTree"), "IODeviceTree"}}).has_value());
  const auto service = ReachableIn(sample_, sample_.PlaneNamed("IOService"));
  const auto deviceTree = ReachableIn(sample_, sample_.PlaneNamed("IODeviceTree"));
  std::set<snapshot::EntryIndex> either = service;
  either.insert(deviceTree.begin(), deviceTree.end());
  // Without overlap the count below could not tell joined entries from doubled ones. With 100 and
  // 50 entries of which 30 are shared, the union is 120, and 140 < 150 passes.
  ASSERT_LT(either.size() + 20, service.size() + deviceTree.size()) << "the planes should share entries";
  EXPECT_EQ(kzr::iokit::EntryCount(), either.size());
  for (snapshot::EntryIndex shared : deviceTree) {
    if (service.count(shared) && shared != sample_.root) {
      EXPECT_TRUE(kzr::iokit::FindEntry(sample_.entries[shared].id).IsValid()) << sample_.entries[shared].name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, JoinedSnapshotTest, testing::Values(PlistForm::Binary, PlistForm::Xml),
                         [](const testing::TestParamInfo<PlistForm>& info) {
                           return std::string(info.param == PlistForm::Binary ? "Binary" : "Xml");
                         });

class SharedIoregPlistTest : public SnapshotTest {};

TEST_F(SharedIoregPlistTest, SubtreeOfTheSerialAdapterHangsFromTheRoot) {
  if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
  ASSERT_FALSE(snapshot::LoadSnapshots({{RegistryDumpsFolder() + "/usb-serial-ioreg-a.plist", ""}}).has_value());
  const std::vector<WalkedEntry> expected = {
      {0, "Root", "IORegistryEntry", "IOService:/", 1},
      {1, "AppleUSBSLCOM", "IOUserSerial", "IOService:/", 1},
      {2, "IOSerialBSDClient", "IOSerialBSDClient", "IOService:/IOSerialBSDClient", 0}};
  EXPECT_EQ(WalkRegistry("IOService"), expected);
  // The ID is 2^32 + 89231, so one cut to 32 bits on its way through the lookup would not match.
  EXPECT_EQ(kzr::iokit::EntryId(kzr::iokit::FindEntry(4295056527ull)), 4295056527ull);
}

TEST_F(SharedIoregPlistTest, KeysThatIoregAddsAreNoProperties) {
  if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
  ASSERT_FALSE(snapshot::LoadSnapshots({{RegistryDumpsFolder() + "/usb-serial-ioreg-a.plist", ""}}).has_value());
  io_iterator_t services = 0;
  // The matching call consumes the dictionary's reference, so the test does not release it.
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOSerialBSDClient"), &services), 0);
  const io_registry_entry_t client = IOIteratorNext(services);
  IOObjectRelease(services);
  CFMutableDictionaryRef properties = nullptr;
  ASSERT_EQ(IORegistryEntryCreateCFProperties(client, &properties, kCFAllocatorDefault, 0), 0);
  // The count is read while the test still holds its reference to the client, so this must stay
  // ahead of the release.
  EXPECT_EQ(IOObjectGetRetainCount(client), 5u);
  IOObjectRelease(client);
  // A key that must be present shows that the absences checked below do not come from an empty
  // dictionary.
  EXPECT_TRUE(CFDictionaryContainsKey(properties, CFSTR("IOTTYDevice")));
  for (CFStringRef added : {CFSTR("IORegistryEntryID"), CFSTR("IORegistryEntryName"), CFSTR("IOObjectClass"),
                            CFSTR("IOObjectRetainCount"), CFSTR("IOServiceBusyState")}) {
    EXPECT_FALSE(CFDictionaryContainsKey(properties, added));
  }
  CFRelease(properties);
}

}  // namespace
}  // namespace kzr::snapshot_test
