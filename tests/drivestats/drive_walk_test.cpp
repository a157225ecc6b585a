// The walk over the block-storage drivers: each driver's whole property dictionary once, as a
// fresh immutable copy in a "CFDictionaryKZR" wrapper (or "CFObjectKZR"), then nil; Reset starts
// again; "Close" ends the walk and the destructor after it releases nothing more; a driver whose
// properties cannot be read gives nil and the next call moves on; without wrapper classes every
// call gives nil and still moves one driver on.
#include <CFStandIn.h>
#include <IOKitStandIn.h>
#include <gmock/gmock.h>

#include "drivestats/drive_statistics_test.h"
#include "support/host_versions.h"
#include "support/wrapped_values.h"

namespace drivestats_test {
namespace {

namespace iokit = kzr::iokit;

// Exercises the plug-in's walk as host code sees it, and checks from the other side what it asked
// of I/O Kit. The fixture has the registry built before a test body starts, with the disk driver
// met before the image driver, so the expected order is disk, image, nil. The search runs in the
// instance's constructor and the property reads in NextDrive; a fault must therefore be armed
// before NewDriveStatistics to hit the search and after it to hit a read. Call counts, the call
// log and open handle counts show what the returned wrappers cannot.
class DriveWalkTest : public DriveStatisticsTest, public testing::WithParamInterface<kzr::HostVersion> {};

TEST_P(DriveWalkTest, EachDriverOnceThenNilAndResetStartsAgain) {
  Host host(HostWith(SiblingClasses::kAll, GetParam().version));
  ObjectRef walk = NewDriveStatistics(host);
  ObjectRef first = NextDrive(host, walk);
  ObjectRef second = NextDrive(host, walk);
  EXPECT_EQ(host.ClassName(first), "CFDictionaryKZR");
  EXPECT_EQ(CountersOf(first), DiskCounters());
  EXPECT_EQ(CountersOf(second), ImageCounters());
  EXPECT_FALSE(NextDrive(host, walk));
  EXPECT_FALSE(NextDrive(host, walk)) << "an exhausted walk stays at its end";
  // Reset is called on a walk already at its end, so the two results below prove that an exhausted
  // iterator is usable again without a new instance.
  host.CallMethod(walk, "Reset");
  EXPECT_EQ(CountersOf(NextDrive(host, walk)), DiskCounters());
  EXPECT_EQ(CountersOf(NextDrive(host, walk)), ImageCounters());
}

INSTANTIATE_TEST_SUITE_P(Versions, DriveWalkTest, testing::ValuesIn(kzr::kHostVersions), kzr::HostVersionName);

using DriveWalkEdgeTest = DriveStatisticsTest;

// Each NextDrive takes the next driver, reads its properties, releases them once copied, then
// releases the driver.
TEST_F(DriveWalkEdgeTest, EachDriversPropertiesAreReleasedOnceCopiedThenTheDriver) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  // The log starts only after the instance exists, which keeps the constructor's search calls out
  // of it. ElementsAre wants exactly these four entries in this order, so one more logged call in
  // NextDrive fails the test.
  iokit::StartCallLog();
  ASSERT_TRUE(NextDrive(host, walk));
  EXPECT_THAT(iokit::CallLog(),
              testing::ElementsAre("IOIteratorNext iterator", "IORegistryEntryCreateCFProperties entry IOAHCIBlockStorageDriver",
                                   "freed properties of IOAHCIBlockStorageDriver",
                                   "IOObjectRelease entry IOAHCIBlockStorageDriver"));
  iokit::StopCallLog();
}

TEST_F(DriveWalkEdgeTest, WithoutDriversTheFirstNextDriveIsNil) {
  // The fixture has already built two drives. They must go before the instance is made, because
  // its constructor does the search.
  iokit::ResetRegistry();
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  EXPECT_NE(HandleOf(host, walk), 0) << "an empty walk, not a failed search";
  EXPECT_FALSE(NextDrive(host, walk));
}

TEST_F(DriveWalkEdgeTest, ACloseEndsTheWalkAndTheDestructorReleasesNothingMore) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  // Taken while the walk is open, so the count includes its iterator and "Close" must lower it by
  // exactly one.
  const size_t openWithWalk = iokit::OpenHandleCount();
  ASSERT_NE(HandleOf(host, walk), 0);
  host.CallMethod(walk, "Close");
  EXPECT_EQ(iokit::OpenHandleCount(), openWithWalk - 1);
  EXPECT_EQ(HandleOf(host, walk), 0);
  EXPECT_FALSE(NextDrive(host, walk));
  // Both calls meet a Handle of 0. The zero counts at the end show that neither this Reset nor the
  // NextDrive before it reached the iterator functions.
  host.CallMethod(walk, "Reset");
  host.CallMethod(walk, "Close");
  // Read after the second "Close", so that a difference below can come only from the destructor,
  // which walk.reset() runs.
  const int releases = iokit::CallCount("IOObjectRelease");
  walk.reset();
  EXPECT_EQ(iokit::CallCount("IOObjectRelease"), releases) << "the destructor found the word 0";
  EXPECT_EQ(iokit::CallCount("IOIteratorNext"), 0);
  EXPECT_EQ(iokit::CallCount("IOIteratorReset"), 0);
}

TEST_F(DriveWalkEdgeTest, EachResultIsAFreshImmutableCopyThatLaterChangesDoNotReach) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  ObjectRef first = NextDrive(host, walk);
  // A borrowed pointer: the retain count of 1 below belongs to the wrapper, so `first` has to
  // outlive each use of it.
  CFDictionaryRef handedOut = kzr::WrappedDictionary(first);
  ASSERT_NE(handedOut, nullptr);
  EXPECT_EQ(CFGetRetainCount(handedOut), 1) << "held by its wrapper alone";
  const Counters changed = {{"Bytes (Read)", 1}};
  SetStatistics(registry().diskDriver, changed);
  // Without the Reset the next call would give the image driver, not the disk driver whose
  // statistics were just replaced.
  host.CallMethod(walk, "Reset");
  ObjectRef again = NextDrive(host, walk);
  // Both wrappers are alive here, so the first dictionary's address cannot have been reused and
  // different pointers do mean different copies.
  EXPECT_NE(kzr::WrappedDictionary(again), handedOut);
  EXPECT_EQ(CountersOf(again), changed);
  EXPECT_EQ(CountersOf(first), DiskCounters());
  CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(handedOut), CFSTR("Statistics"), kCFNull);
  std::vector<std::string> misuses = TakeCFMisuses();
  ASSERT_EQ(misuses.size(), 1u);
  EXPECT_NE(misuses[0].find("change to an immutable"), std::string::npos) << misuses[0];
}

struct UnreadableCase {
  const char* name;
  void (*arm)();  // makes reading or copying the next driver's properties fail
};

void PrintTo(const UnreadableCase& unreadable, std::ostream* out) { *out << unreadable.name; }

// The two stages at which a driver can be lost: I/O Kit gives no properties, or they are read but
// their copy fails. Each fault spends itself on one call, so the second driver reads normally.
const UnreadableCase kUnreadableCases[] = {
    {"PropertiesNotRead", [] { iokit::FailCall("IORegistryEntryCreateCFProperties", 1); }},
    {"PropertiesNotCopied", [] { kzr::cf::FailCall("CFDictionaryCreateCopy", 1); }},
};

class UnreadableDriverTest : public DriveStatisticsTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableDriverTest, GivesNilAndTheNextCallMovesOn) {
  Host host(HostWith(SiblingClasses::kAll));
  ObjectRef walk = NewDriveStatistics(host);
  GetParam().arm();
  EXPECT_FALSE(NextDrive(host, walk));
  // A nil alone does not tell a failed driver from the end of the walk. Getting the image driver
  // here shows that the disk driver was passed over, not tried again.
  EXPECT_EQ(CountersOf(NextDrive(host, walk)), ImageCounters());
  EXPECT_FALSE(NextDrive(host, walk));
  kzr::cf::ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreadableDriverTest, testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SearchFailure {
  const char* name;
  const char* call;
};

void PrintTo(const SearchFailure& failure, std::ostream* out) { *out << failure.name; }

class FailedSearchTest : public DriveStatisticsTest, public testing::WithParamInterface<SearchFailure> {};

TEST_P(FailedSearchTest, LeavesTheInstanceClosedFromTheStart) {
  Host host(HostWith(SiblingClasses::kAll));
  // Armed before the instance is made, since the constructor makes both of the calls that the
  // cases name.
  iokit::FailCall(GetParam().call, 1);
  ObjectRef walk = NewDriveStatistics(host);
  EXPECT_EQ(HandleOf(host, walk), 0);
  EXPECT_FALSE(NextDrive(host, walk));
  host.CallMethod(walk, "Reset");
  EXPECT_EQ(iokit::CallCount("IOIteratorNext"), 0);
  EXPECT_EQ(iokit::CallCount("IOIteratorReset"), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSearchTest,
                         testing::Values(SearchFailure{"NoMatchingDictionary", "IOServiceMatching"},
                                         SearchFailure{"NoIterator", "IOServiceGetMatchingServices"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnwrappedCase {
  const char* name;
  HostConfig config;
};

void PrintTo(const UnwrappedCase& host, std::ostream* out) { *out << host.name; }

class WithoutWrapperClassesTest : public DriveStatisticsTest, public testing::WithParamInterface<UnwrappedCase> {};

// With two drivers, the first two calls each read a dictionary that cannot be wrapped, and the
// third finds no driver. The count of property reads goes 2, then stays 2, which separates these
// otherwise identical nils.
TEST_P(WithoutWrapperClassesTest, EveryDriverGivesNilAndTheWalkStillMovesOn) {
  Host host(GetParam().config);
  ObjectRef walk = NewDriveStatistics(host);
  EXPECT_FALSE(NextDrive(host, walk));
  EXPECT_FALSE(NextDrive(host, walk));
  EXPECT_EQ(iokit::CallCount("IORegistryEntryCreateCFProperties"), 2);
  EXPECT_FALSE(NextDrive(host, walk));
  EXPECT_EQ(iokit::CallCount("IORegistryEntryCreateCFProperties"), 2) << "the walk was at its end";
}

// All sibling classes are present and only the entry that would instantiate them is missing, so a
// nil has that one cause.
HostConfig WithoutNewInstance() {
  HostConfig config = HostWith(SiblingClasses::kAll);
  config.missingEntries = {"PluginNewInstance"};
  return config;
}

INSTANTIATE_TEST_SUITE_P(Hosts, WithoutWrapperClassesTest,
                         testing::Values(UnwrappedCase{"NoSiblingPlugIn", HostWith(SiblingClasses::kNone)},
                                         UnwrappedCase{"NoPluginNewInstance", WithoutNewInstance()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveWalkEdgeTest, WithOnlyCFObjectKZRTheDictionariesComeAsCFObjectKZR) {
  Host host(HostWith(SiblingClasses::kObjectOnly));
  ObjectRef walk = NewDriveStatistics(host);
  ObjectRef first = NextDrive(host, walk);
  EXPECT_EQ(host.ClassName(first), "CFObjectKZR");
  EXPECT_EQ(CountersOf(first), DiskCounters());
}

}  // namespace
}  // namespace drivestats_test
