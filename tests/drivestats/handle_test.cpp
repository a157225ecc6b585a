// "Handle": the iterator word, read and assigned by the host itself, which the methods then use as
// their iterator whatever it holds. Host code that assigns 0, -1, a number that is no handle, a
// released iterator or a registry entry gets nil and no crash; I/O Kit answers the unknown
// handles with errors and reports each misuse; the iterator that an assignment replaced is no
// longer the instance's to release.
#include <IOKitStandIn.h>

#include "drivestats/drive_statistics_test.h"
#include "support/host_versions.h"

namespace drivestats_test {
namespace {

namespace iokit = kzr::iokit;

class HandleTest : public DriveStatisticsTest, public testing::WithParamInterface<kzr::HostVersion> {};

TEST_P(HandleTest, ReadsTheIteratorAndAnAssignmentIsWhatTheMethodsUse) {
  Host host(HostWith(SiblingClasses::kAll, GetParam().version));
  ObjectRef advanced = NewDriveStatistics(host);
  ObjectRef fresh = NewDriveStatistics(host);
  const int32_t advancedIterator = HandleOf(host, advanced);
  const int32_t freshIterator = HandleOf(host, fresh);
  io_name_t className = {};
  ASSERT_EQ(IOObjectGetClass(static_cast<io_object_t>(advancedIterator), className), KERN_SUCCESS);
  EXPECT_STREQ(className, "IOUserIterator");
  EXPECT_NE(freshIterator, advancedIterator);
  EXPECT_EQ(CountersOf(NextDrive(host, advanced)), DiskCounters());
  SetHandle(host, advanced, freshIterator);
  SetHandle(host, fresh, advancedIterator);
  EXPECT_EQ(HandleOf(host, advanced), freshIterator);
  EXPECT_EQ(CountersOf(NextDrive(host, advanced)), DiskCounters());
  EXPECT_EQ(CountersOf(NextDrive(host, fresh)), ImageCounters());
}

INSTANTIATE_TEST_SUITE_P(Versions, HandleTest, testing::ValuesIn(kzr::kHostVersions), kzr::HostVersionName);

struct BadHandleCase {
  const char* name;
  // The number host code assigns; it may make the handle it names.
  int32_t (*make)(Host& host, const DriveRegistry& registry);
  size_t misuses;        // reported by I/O Kit over NextDrive, Reset and "Close"
  const char* misuse;    // what each report says
  size_t handlesClosed;  // handles that "Close" ended
};

void PrintTo(const BadHandleCase& handle, std::ostream* out) { *out << handle.name; }

int32_t ReleasedIterator(Host& host, const DriveRegistry&) {
  ObjectRef other = NewDriveStatistics(host);
  return HandleOf(host, other);
}

int32_t EntryHandle(Host&, const DriveRegistry& registry) {
  return static_cast<int32_t>(iokit::NewEntryHandle(registry.diskDriver));
}

const BadHandleCase kBadHandles[] = {
    {"Zero", [](Host&, const DriveRegistry&) { return 0; }, 0, "", 0},
    {"MinusOne", [](Host&, const DriveRegistry&) { return -1; }, 3, "was never handed out", 0},
    {"NoHandle", [](Host&, const DriveRegistry&) { return 7; }, 3, "was never handed out", 0},
    {"ReleasedIterator", ReleasedIterator, 3, "was released already", 0},
    {"RegistryEntry", EntryHandle, 2, "is a registry entry, not an iterator", 1},
};

class BadHandleTest : public DriveStatisticsTest, public testing::WithParamInterface<BadHandleCase> {};

TEST_P(BadHandleTest, GivesNilAndIOKitAnswersEveryCallWithoutCrashing) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  const auto replaced = static_cast<io_iterator_t>(HandleOf(host, walk));
  const int32_t bad = GetParam().make(host, registry());
  const size_t open = iokit::OpenHandleCount();
  SetHandle(host, walk, bad);
  EXPECT_EQ(HandleOf(host, walk), bad);
  EXPECT_FALSE(NextDrive(host, walk));
  host.CallMethod(walk, "Reset");
  host.CallMethod(walk, "Close");
  EXPECT_EQ(HandleOf(host, walk), 0);
  walk.reset();
  EXPECT_EQ(iokit::OpenHandleCount(), open - GetParam().handlesClosed);
  std::vector<std::string> misuses = TakeIOKitMisuses();
  EXPECT_EQ(misuses.size(), GetParam().misuses);
  for (const std::string& misuse : misuses) EXPECT_NE(misuse.find(GetParam().misuse), std::string::npos) << misuse;
  EXPECT_EQ(IOObjectRelease(replaced), KERN_SUCCESS) << "the replaced iterator stayed open, no longer the instance's";
}

INSTANTIATE_TEST_SUITE_P(Numbers, BadHandleTest, testing::ValuesIn(kBadHandles),
                         [](const auto& info) { return std::string(info.param.name); });

// Two instances sharing one iterator each release it: the second release is I/O Kit's to refuse.
TEST_F(DriveStatisticsTest, AnIteratorAssignedToTwoInstancesIsReleasedByEachAndRefusedTheSecondTime) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef owner = NewDriveStatistics(host);
  ObjectRef borrower = NewDriveStatistics(host);
  const auto replaced = static_cast<io_iterator_t>(HandleOf(host, borrower));
  SetHandle(host, borrower, HandleOf(host, owner));
  EXPECT_EQ(CountersOf(NextDrive(host, borrower)), DiskCounters());
  EXPECT_EQ(CountersOf(NextDrive(host, owner)), ImageCounters()) << "one walk, moved by both";
  borrower.reset();
  EXPECT_FALSE(NextDrive(host, owner));
  owner.reset();
  std::vector<std::string> misuses = TakeIOKitMisuses();
  ASSERT_EQ(misuses.size(), 2u);
  EXPECT_NE(misuses[0].find("IOIteratorNext"), std::string::npos) << misuses[0];
  EXPECT_NE(misuses[1].find("IOObjectRelease"), std::string::npos) << misuses[1];
  EXPECT_NE(misuses[1].find("was released already"), std::string::npos) << misuses[1];
  EXPECT_EQ(IOObjectRelease(replaced), KERN_SUCCESS);
}

}  // namespace
}  // namespace drivestats_test
