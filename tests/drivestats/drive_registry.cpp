// Builds the registry of drive_registry.h.
#include "drivestats/drive_registry.h"

#include <CoreFoundation/CoreFoundation.h>

namespace drivestats_test {

using kzr::iokit::EntryRef;

const char* const kCounterKeys[12] = {
    "Bytes (Read)",        "Bytes (Write)",        "Errors (Read)",     "Errors (Write)",
    "Latency Time (Read)", "Latency Time (Write)", "Operations (Read)", "Operations (Write)",
    "Retries (Read)",      "Retries (Write)",      "Total Time (Read)", "Total Time (Write)",
};

namespace {

constexpr const char* kService = "IOService";

EntryRef AddServiceChild(EntryRef parent, const char* className, const char* name) {
  EntryRef entry = kzr::iokit::AddEntry(className, name);
  kzr::iokit::AttachChild(parent, entry, kService);
  return entry;
}

// "IOAHCIBlockStorageDriver" is declared below "IOBlockStorageDriver", so a search for the base
// class has to find the disk's driver by inheritance, not by an equal name.
void DeclareClasses() {
  kzr::iokit::DeclareClass("IOService", "IORegistryEntry");
  kzr::iokit::DeclareClass("IOBlockStorageDevice", "IOService");
  kzr::iokit::DeclareClass("IOBlockStorageDriver", "IOService");
  kzr::iokit::DeclareClass("IOAHCIBlockStorageDriver", "IOBlockStorageDriver");
}

}  // namespace

// Each counter is a different multiple, so a mixed-up key shows. From the third on (3,000,000,021)
// they no longer fit a signed 32-bit integer, which exposes a narrowed value.
Counters DiskCounters() {
  Counters counters;
  for (int i = 0; i < 12; ++i) counters.emplace_back(kCounterKeys[i], 1'000'000'007LL * (i + 1));
  return counters;
}

// In the order of kCounterKeys with the absent keys left out. "Errors (Read)" is present with the
// value 0, which is not the same as missing.
Counters ImageCounters() {
  return {{"Bytes (Read)", 19'812'864}, {"Errors (Read)", 0}, {"Operations (Read)", 217}, {"Total Time (Read)", 2'756'909'726LL}};
}

void SetStatistics(EntryRef driver, const Counters& counters) {
  CFMutableDictionaryRef statistics =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  for (const auto& [key, value] : counters) {
    CFStringRef keyString = CFStringCreateWithCString(nullptr, key.c_str(), kCFStringEncodingUTF8);
    CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
    CFDictionarySetValue(statistics, keyString, number);
    // The dictionary's type callbacks retained both objects, so the local references can go.
    CFRelease(keyString);
    CFRelease(number);
  }
  kzr::iokit::SetProperty(driver, CFSTR("Statistics"), statistics);
  CFRelease(statistics);
}

DriveRegistry::DriveRegistry() {
  kzr::iokit::ResetRegistry();
  DeclareClasses();
  EntryRef platform = AddServiceChild(kzr::iokit::RootEntry(), "IOService", "SamplePlatform");
  // The disk is attached before the image, and the walk tests expect its driver first.
  EntryRef disk = AddServiceChild(platform, "IOBlockStorageDevice", "SampleSSD");
  diskDriver = AddServiceChild(disk, "IOAHCIBlockStorageDriver", "IOAHCIBlockStorageDriver");
  EntryRef image = AddServiceChild(platform, "IOBlockStorageDevice", "IOHDIXHDDriveOutKernel");
  imageDriver = AddServiceChild(image, "IOBlockStorageDriver", "IOBlockStorageDriver");
  SetStatistics(diskDriver, DiskCounters());
  SetStatistics(imageDriver, ImageCounters());
}

}  // namespace drivestats_test
