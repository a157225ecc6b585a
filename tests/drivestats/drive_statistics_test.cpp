// The fixture and host-code helpers of drive_statistics_test.h.
#include "drivestats/drive_statistics_test.h"

#include <IOKitStandIn.h>

#include "support/wrapped_values.h"

namespace drivestats_test {

// Prepares and clears the drive registry around each test, and gives tests short calls for driving
// a walk from the host's side. The registry is emptied once before the base class sets up, so
// entries from earlier are gone by then, and DriveRegistry then builds the drives. CountersOf
// turns a result back into a list that can be compared with DiskCounters or ImageCounters.
void DriveStatisticsTest::SetUp() {
  kzr::iokit::ResetRegistry();
  kzr::BalancedBooksTest::SetUp();
  registry_ = std::make_unique<DriveRegistry>();
}

void DriveStatisticsTest::TearDown() {
  kzr::iokit::ResetRegistry();
  kzr::BalancedBooksTest::TearDown();
}

HostConfig HostWith(SiblingClasses siblings, std::optional<double> version) {
  HostConfig config;
  config.version = version;
  config.siblings = siblings;
  return config;
}

ObjectRef NewDriveStatistics(Host& host) { return host.NewInstance("DarwinDriveStatisticsKZR"); }

// Nil becomes an empty reference, so tests can check the end of a walk as a plain condition.
ObjectRef NextDrive(Host& host, const ObjectRef& walk) {
  Value drive = host.CallMethod(walk, "NextDrive");
  return drive.IsNil() ? ObjectRef() : drive.object();
}

int32_t HandleOf(Host& host, const ObjectRef& walk) { return host.GetProperty(walk, "Handle").integer(); }

void SetHandle(Host& host, const ObjectRef& walk, int32_t handle) {
  host.SetProperty(walk, "Handle", Value::Integer(handle));
}

Counters CountersOf(const ObjectRef& drive) {
  CFDictionaryRef properties = kzr::WrappedDictionary(drive);
  if (properties == nullptr) return {};
  const void* statistics = CFDictionaryGetValue(properties, CFSTR("Statistics"));
  if (statistics == nullptr || CFGetTypeID(statistics) != CFDictionaryGetTypeID()) return {};
  Counters counters;
  // Looks up the known keys in their fixed order, since a CFDictionary has none. Keys that are
  // absent are skipped: the image's driver yields four pairs, not twelve.
  for (const char* key : kCounterKeys) {
    CFStringRef keyString = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    const void* number = CFDictionaryGetValue(static_cast<CFDictionaryRef>(statistics), keyString);
    // Only the key was created here; the number belongs to the dictionary and stays valid without
    // it.
    CFRelease(keyString);
    int64_t value = 0;
    if (number != nullptr && CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt64Type, &value)) {
      counters.emplace_back(key, value);
    }
  }
  return counters;
}

}  // namespace drivestats_test
