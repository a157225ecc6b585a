// Builds the registry of fuzz_registry.h on top of the tests' small registry.
#include "plugin_calls/fuzz_registry.h"

#include <CFStandIn.h>
#include <CoreFoundation/CoreFoundation.h>
#include <IOKitStandIn.h>

#include <string>

#include "small_registry.h"

namespace kzr::fuzz {
namespace {

using iokit::AttachChild;
using iokit::EntryRef;

constexpr const char* kService = "IOService";
constexpr const char* kDeviceTree = "IODeviceTree";

// Sets `key` to `value` on `entry` and gives up the caller's retain of `value`.
void SetOwnedProperty(EntryRef entry, const char* key, CFTypeRef value) {
  CFStringRef keyString = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  iokit::SetProperty(entry, keyString, value);
  CFRelease(keyString);
  CFRelease(value);
}

// Returns a new dictionary the caller owns: a nested array of numbers and a boolean, as drivers
// publish statistics.
CFTypeRef NewStatistics() {
  CFMutableDictionaryRef statistics =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const int64_t counts[] = {0, 1, -1, INT64_MAX};
  CFTypeRef numbers[4];
  for (int i = 0; i < 4; ++i) numbers[i] = CFNumberCreate(nullptr, kCFNumberSInt64Type, &counts[i]);
  CFArrayRef array = CFArrayCreate(nullptr, numbers, 4, &kCFTypeArrayCallBacks);
  for (CFTypeRef number : numbers) CFRelease(number);
  CFDictionarySetValue(statistics, CFSTR("Counts"), array);
  CFRelease(array);
  CFDictionarySetValue(statistics, CFSTR("Enabled"), kCFBooleanTrue);
  return statistics;
}

CFTypeRef NewURL(const char* text) {
  CFStringRef string = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithString(nullptr, string, nullptr);
  CFRelease(string);
  return url;
}

// Two block-storage drivers for the drive statistics walks and an accelerator with statistics.
void AddDriversAndAccelerator(const SmallRegistry& small) {
  iokit::DeclareClass("IOBlockStorageDriver", "IOService");
  iokit::DeclareClass("IOAccelerator", "IOService");
  for (const char* name : {"disk0", "disk1"}) {
    EntryRef driver = iokit::AddEntry("IOBlockStorageDriver", name);
    AttachChild(small.sata, driver, kService);
    SetOwnedProperty(driver, "Statistics", NewStatistics());
  }
  EntryRef accelerator = iokit::AddEntry("IOAccelerator", "IOAccelerator");
  AttachChild(small.gfx, accelerator, kService);
  SetOwnedProperty(accelerator, "PerformanceStatistics", NewStatistics());
}

void AddProperties(const SmallRegistry& small) {
  const UInt8 bytes[] = {0x00, 0xFF, 0x10, 0x80};
  const double real = -0.5;
  SetOwnedProperty(small.gfx, "model", CFStringCreateWithCString(nullptr, "Grafik \xC3\xBC" "ber", kCFStringEncodingUTF8));
  SetOwnedProperty(small.gfx, "reg", CFDataCreate(nullptr, bytes, sizeof bytes));
  SetOwnedProperty(small.gfx, "scale", CFNumberCreate(nullptr, kCFNumberDoubleType, &real));
  SetOwnedProperty(small.sata, "Statistics", NewStatistics());
  SetOwnedProperty(small.sata, "Built", CFDateCreate(nullptr, 1.0e8));
  iokit::SetProperty(small.usb, CFSTR("Built-In"), kCFBooleanFalse);
  SetOwnedProperty(small.display, "EDID", cf::CreateDataReportingLength(0x7FFFFFFF));
  SetOwnedProperty(small.display, "folder", NewURL("file:///tmp/"));
  SetOwnedProperty(small.display, "missing", NewURL("file:///tmp/kzr-fuzz-missing/x"));
  SetOwnedProperty(small.display, "web", NewURL("http://example.com/"));
  SetOwnedProperty(small.display, "uuid", cf::CreateObjectOfType(CFUUIDGetTypeID()));
}

// Entries whose names test the plug-in's buffers and text: non-ASCII, longer than an
// io_name_t, empty in one plane, and seen in a plane whose name is not ASCII.
void AddAwkwardNames(const SmallRegistry& small) {
  EntryRef root = iokit::RootEntry();
  EntryRef accented = iokit::AddEntry("IOService", "Ger\xC3\xA4t-\xE2\x84\xA2");
  AttachChild(small.platform, accented, kService);
  AttachChild(root, accented, kDeviceTree);
  iokit::SetNameInPlane(accented, kDeviceTree, "");
  AttachChild(root, accented, "IO\xC3\x9C" "berPlane");
  EntryRef longName = iokit::AddEntry(std::string(200, 'L').c_str(), std::string(300, 'n').c_str());
  AttachChild(accented, longName, kService);
  iokit::SetLocationInPlane(longName, kService, std::string(600, '9').c_str());
}

}  // namespace

void BuildFuzzRegistry() {
  const SmallRegistry small;
  AddNumberedChildren(small.pci, 11);
  iokit::SetBusyState(small.usb, 3);
  iokit::SetRetainCount(small.gfx, 7);
  AddAwkwardNames(small);
  AddProperties(small);
  AddDriversAndAccelerator(small);
}

}  // namespace kzr::fuzz
