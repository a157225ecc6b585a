// Builds the scenario's registry (scenario_registry.h).
#include "sweeps/scenario_registry.h"

#include <CFStandIn.h>
#include <IOKitStandIn.h>

#include "convert/convert_test.h"
#include "sweeps/every_value.h"

namespace sweeps {

namespace {

using kzr::iokit::EntryRef;

// Hangs drives, accelerators and one odd-named service on the entries of a SmallRegistry and gives
// them properties. A finished ScenarioFiles comes first, because ScenarioRegistry reads both of
// its paths when it makes the disk's values. The member small_ is complete before the constructor
// body runs, so the helpers can attach to its entries. The values they make go to
// SetOwnedProperty, which releases them, so no helper releases what it hands over.
constexpr const char* kService = "IOService";

EntryRef AddServiceChild(EntryRef parent, const char* className, const char* name) {
  EntryRef entry = kzr::iokit::AddEntry(className, name);
  kzr::iokit::AttachChild(parent, entry, kService);
  return entry;
}

// Sets `key` of `entry` to `value` and gives up the caller's retain of it.
void SetOwnedProperty(EntryRef entry, const char* key, CFTypeRef value) {
  CFStringRef keyString = convert_test::NewString(key);
  kzr::iokit::SetProperty(entry, keyString, value);
  // The releases come last: until SetProperty has returned, the caller's retain may be all that
  // keeps the value alive.
  CFRelease(keyString);
  CFRelease(value);
}

CFTypeRef NewCounters(int64_t bytes, int64_t operations) {
  return convert_test::NewDictionary(
      {{convert_test::NewString("Bytes (Read)"), convert_test::NewNumber(kCFNumberSInt64Type, bytes)},
       {convert_test::NewString("Operations (Read)"), convert_test::NewNumber(kCFNumberSInt64Type, operations)}});
}

// A driver publishing its counters and the name of its disk, by which the sweeps tell drivers apart.
void AddDriver(EntryRef disk, const char* className, const char* bsdName, int64_t bytes, int64_t operations) {
  EntryRef driver = AddServiceChild(disk, className, className);
  SetOwnedProperty(driver, "Statistics", NewCounters(bytes, operations));
  SetOwnedProperty(driver, "BSD Name", convert_test::NewString(bsdName));
}

// Returns the disk, which the drivers are children of.
EntryRef AddDrives(const SmallRegistry& small) {
  kzr::iokit::DeclareClass("IOBlockStorageDevice", "IOService");
  kzr::iokit::DeclareClass("IOBlockStorageDriver", "IOService");
  kzr::iokit::DeclareClass("IOAHCIBlockStorageDriver", "IOBlockStorageDriver");
  EntryRef disk = AddServiceChild(small.sata, "IOBlockStorageDevice", "SampleSSD");
  AddDriver(disk, "IOAHCIBlockStorageDriver", "disk0", 1'000'000'007, 12);
  AddDriver(disk, "IOBlockStorageDriver", "disk1", 19'812'864, 217);
  return disk;
}

void AddAccelerators(const SmallRegistry& small) {
  kzr::iokit::DeclareClass("IOAccelerator", "IOService");
  kzr::iokit::DeclareClass("SampleAccelerator", "IOAccelerator");
  SetOwnedProperty(AddServiceChild(small.gfx, "IOAccelerator", "IOAccelerator"), "IOClass",
                   convert_test::NewString("IOAccelerator"));
  // The number types name the width of the value: kCFNumberSInt64Type goes with the eight bytes of
  // int64_t{470000000}, kCFNumberSInt32Type with the four of the plain int 47.
  SetOwnedProperty(AddServiceChild(small.gfx, "SampleAccelerator", "SampleAccelerator"), "PerformanceStatistics",
                   convert_test::NewDictionary({{convert_test::NewString("GPU Core Utilization"),
                                                 convert_test::NewNumber(kCFNumberSInt64Type, int64_t{470000000})},
                                                {convert_test::NewString("Device Utilization %"),
                                                 convert_test::NewNumber(kCFNumberSInt32Type, 47)}}));
}

}  // namespace

ScenarioFiles::ScenarioFiles() {
  folder_.MakeFile("notes.txt", "x");
  folder_.MakeFolder("sub");
  // A file name is limited to 255 bytes, so names of 200 bytes leave the depth to nesting.
  deep_ = folder_.MakeDeepFolder(std::string(200, 'd'), 4200);
  folder_.MakeFileIn(deep_, "caf\xE9");
}

ScenarioRegistry::ScenarioRegistry(const ScenarioFiles& files) {
  AddServiceChild(small_.pci, "IOPCID\xC3\xA9vice", "accented");
  kzr::iokit::SetClassChain(small_.display, {kLongestClassName, "IODisplayConnect"});
  // The name fills its 127 bytes exactly: 18 up to the space, 107 of 'n' and 2 of the last
  // character. Cutting even one byte would split that character.
  kzr::iokit::SetNameInPlane(small_.display, nullptr, kLongestUTF8Name.c_str());
  // The class name is 14 + 114 = 128 bytes, one more than a 128-byte buffer holds beside its zero.
  kzr::iokit::SetClassChain(small_.usb, {kTooLongClassName, "IOPCIDevice"});
  kzr::iokit::SetNameInPlane(small_.usb, nullptr, kTooLongName.c_str());
  const EntryRef disk = AddDrives(small_);
  AddAccelerators(small_);
  SetOwnedProperty(disk, "every value", NewEveryValueProperties(files.path(), files.deepPath()));
  // 0x7FFFFFFF is 2,147,483,647, the largest length a signed 32-bit integer can state.
  SetOwnedProperty(small_.display, "EDID", kzr::cf::CreateDataReportingLength(0x7FFFFFFF));
  SetOwnedProperty(small_.display, "DisplayVendorID", convert_test::NewNumber(kCFNumberSInt32Type, 1552));
}

}  // namespace sweeps
