// PerformanceStatistics: the "PerformanceStatistics" dictionary of the first "IOAccelerator"
// service that has one, as a new Dictionary on every call; accelerators without it, with a value
// of another type under the key, or whose properties cannot be read are passed over; every
// handle and property list taken is released.
#include <gmock/gmock.h>

#include "convert/convert_test.h"

namespace convert_test {
namespace {

class PerformanceStatisticsTest : public ConvertTest {
 protected:
  // An accelerator attached under the root; `statistics` (borrowed, may be null) under the key.
  kzr::iokit::EntryRef AddAccelerator(const char* name, CFTypeRef statistics) {
    kzr::iokit::EntryRef accelerator = kzr::iokit::AddEntry("IOAccelerator", name);
    kzr::iokit::SetClassChain(accelerator, {"SampleAccelerator", "IOAccelerator", "IOService"});
    kzr::iokit::AttachChild(kzr::iokit::RootEntry(), accelerator, "IOService");
    if (statistics != nullptr) kzr::iokit::SetProperty(accelerator, CFSTR("PerformanceStatistics"), statistics);
    return accelerator;
  }
  // A statistics dictionary the caller owns: {"Device Utilization %": utilization}.
  static CFDictionaryRef Statistics(int32_t utilization) {
    return NewDictionary({{NewString("Device Utilization %"), NewNumber(kCFNumberSInt32Type, utilization)}});
  }
  static std::string StatisticsText(Host& host) {
    Value result = host.CallModule("IORegistryKZR", "PerformanceStatistics");
    return result.IsNil() ? "nil" : kzr::HostValueText(host, result.object());
  }
  // Adds an accelerator holding `statistics`, which is released.
  void AddAcceleratorOwning(const char* name, CFTypeRef statistics) {
    AddAccelerator(name, statistics);
    CFRelease(statistics);
  }
};

TEST_F(PerformanceStatisticsTest, NoAcceleratorGivesNil) {
  Host host;
  EXPECT_EQ(StatisticsText(host), "nil");
}

TEST_F(PerformanceStatisticsTest, TheFirstAcceleratorWithTheKeyCounts) {
  AddAccelerator("Without", nullptr);
  AddAcceleratorOwning("NotADictionary", NewNumber(kCFNumberSInt32Type, 5));
  AddAcceleratorOwning("First", Statistics(42));
  AddAcceleratorOwning("Second", Statistics(7));
  Host host;
  EXPECT_EQ(StatisticsText(host), "{String \"Device Utilization %\": Integer 42}");
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryCreateCFProperties"), 3) << "the later accelerator is not looked at";
}

// The walk releases each passed-over accelerator's properties before the accelerator; at the end
// the properties (from which the statistics were borrowed, after the fill), then the service,
// then the iterator.
TEST_F(PerformanceStatisticsTest, EachHandleAndPropertyListIsReleasedInTheWalksOrder) {
  AddAccelerator("Without", nullptr);
  AddAcceleratorOwning("First", Statistics(42));
  AddAcceleratorOwning("Second", Statistics(7));
  Host host;
  kzr::iokit::StartCallLog();
  EXPECT_EQ(StatisticsText(host), "{String \"Device Utilization %\": Integer 42}");
  EXPECT_THAT(kzr::iokit::CallLog(),
              ::testing::ElementsAre("IOServiceMatching", "IOServiceGetMatchingServices", "IOIteratorNext iterator",
                                     "IORegistryEntryCreateCFProperties entry Without", "freed properties of Without",
                                     "IOObjectRelease entry Without", "IOIteratorNext iterator",
                                     "IORegistryEntryCreateCFProperties entry First", "freed properties of First",
                                     "IOObjectRelease entry First", "IOObjectRelease iterator"));
  kzr::iokit::StopCallLog();
}

TEST_F(PerformanceStatisticsTest, AnAcceleratorWhosePropertiesCannotBeReadIsPassedOver) {
  AddAcceleratorOwning("Unreadable", Statistics(1));
  AddAcceleratorOwning("Readable", Statistics(2));
  Host host;
  kzr::iokit::FailCall("IORegistryEntryCreateCFProperties", 1);
  EXPECT_EQ(StatisticsText(host), "{String \"Device Utilization %\": Integer 2}");
}

TEST_F(PerformanceStatisticsTest, AnEmptyStatisticsDictionaryGivesAnEmptyDictionary) {
  AddAcceleratorOwning("Idle", NewDictionary({}));
  Host host;
  EXPECT_EQ(StatisticsText(host), "{}");
}

TEST_F(PerformanceStatisticsTest, EachCallIsASnapshotOfItsOwn) {
  kzr::iokit::EntryRef accelerator = AddAccelerator("GPU", nullptr);
  CFDictionaryRef before = Statistics(10);
  kzr::iokit::SetProperty(accelerator, CFSTR("PerformanceStatistics"), before);
  CFRelease(before);
  Host host;
  Value first = host.CallModule("IORegistryKZR", "PerformanceStatistics");
  CFDictionaryRef after = Statistics(90);
  kzr::iokit::SetProperty(accelerator, CFSTR("PerformanceStatistics"), after);
  CFRelease(after);
  Value second = host.CallModule("IORegistryKZR", "PerformanceStatistics");
  ASSERT_FALSE(first.IsNil() || second.IsNil());
  EXPECT_NE(first.object().get(), second.object().get());
  EXPECT_EQ(kzr::HostValueText(host, first.object()), "{String \"Device Utilization %\": Integer 10}");
  EXPECT_EQ(kzr::HostValueText(host, second.object()), "{String \"Device Utilization %\": Integer 90}");
}

TEST_F(PerformanceStatisticsTest, AFailedSearchOrNoDictionaryGivesNil) {
  AddAcceleratorOwning("GPU", Statistics(3));
  {
    Host host;
    kzr::iokit::FailCall("IOServiceGetMatchingServices", 1);
    EXPECT_EQ(StatisticsText(host), "nil");
  }
  Host host({.missingClasses = {"Dictionary"}});
  EXPECT_EQ(StatisticsText(host), "nil");
}

}  // namespace
}  // namespace convert_test
