// Changing the first block-storage driver's counters in the I/O Kit stand-in. Every handle and
// CF object taken here is given back here; the registry keeps its own retain of the new values.
#include "reference/disk_activity.h"

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>
#include <IOKitStandIn.h>
#include <gtest/gtest.h>

namespace kzr::reference_test {
namespace {

// The first driver in matching order, as a handle the caller releases; 0 when there is none.
io_registry_entry_t FirstDriver() {
  io_iterator_t iterator = IO_OBJECT_NULL;
  if (IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOBlockStorageDriver"), &iterator) !=
      KERN_SUCCESS) {
    return IO_OBJECT_NULL;
  }
  const io_registry_entry_t driver = IOIteratorNext(iterator);
  IOObjectRelease(iterator);
  return driver;
}

// Adds `amount` to the 64-bit counter under `key` of `statistics`.
void AddToCounter(CFMutableDictionaryRef statistics, CFStringRef key, int64_t amount) {
  int64_t value = 0;
  const auto old = static_cast<CFNumberRef>(CFDictionaryGetValue(statistics, key));
  ASSERT_TRUE(old != nullptr && CFNumberGetValue(old, kCFNumberSInt64Type, &value));
  value += amount;
  CFNumberRef added = CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
  CFDictionarySetValue(statistics, key, added);
  CFRelease(added);
}

}  // namespace

void AddDiskActivity(int64_t bytesRead, int64_t bytesWritten) {
  const io_registry_entry_t driver = FirstDriver();
  ASSERT_NE(driver, IO_OBJECT_NULL);
  CFMutableDictionaryRef properties = nullptr;
  ASSERT_EQ(IORegistryEntryCreateCFProperties(driver, &properties, kCFAllocatorDefault, 0), KERN_SUCCESS);
  const auto statistics = static_cast<CFDictionaryRef>(CFDictionaryGetValue(properties, CFSTR("Statistics")));
  ASSERT_NE(statistics, nullptr);
  CFMutableDictionaryRef changed = CFDictionaryCreateMutableCopy(nullptr, 0, statistics);
  AddToCounter(changed, CFSTR("Bytes (Read)"), bytesRead);
  AddToCounter(changed, CFSTR("Bytes (Write)"), bytesWritten);
  iokit::SetProperty(iokit::EntryOfHandle(driver), CFSTR("Statistics"), changed);
  CFRelease(changed);
  CFRelease(properties);
  IOObjectRelease(driver);
}

}  // namespace kzr::reference_test
