// Names and paths of entries per plane: the plane's name or the default name, paths along first
// parents with locations below the root's first child (the plane's "/"), entries not attached in a
// plane, unknown planes, the 127-byte name cut and the 512-byte path bound, and
// IORegistryEntryCopyPath's unbounded paths.
#include <string>
#include <vector>

#include "iokit_books.h"
#include "iokit_path_form.h"
#include "iokit_sample_registry.h"

namespace kzr::iokit::testing {
namespace {

// What a call gives for an entry in a plane: a name, a path or an error.
struct PlaneCase {
  EntryRef entry;
  const char* plane;
  std::string expected;
};

std::string Error(kern_return_t result) {
  return "error " + std::to_string(result);
}

class NamesAndPathsTest : public IOKitTest {
 protected:
  // The entry's name in the plane, or the error that the call gave.
  static std::string NameIn(EntryRef entry, const char* plane) {
    OwnedHandle handle(NewEntryHandle(entry));
    io_name_t name = {};
    kern_return_t result = IORegistryEntryGetNameInPlane(handle.get(), plane, name);
    return result == KERN_SUCCESS ? std::string(name) : Error(result);
  }

  // The entry's path from IORegistryEntryGetPath, or the error that the call gave.
  static std::string PathIn(EntryRef entry, const char* plane) {
    OwnedHandle handle(NewEntryHandle(entry));
    io_string_t path = {};
    kern_return_t result = IORegistryEntryGetPath(handle.get(), plane, path);
    return result == KERN_SUCCESS ? std::string(path) : Error(result);
  }

  // The entry's path from IORegistryEntryCopyPath, or "null".
  static std::string CopiedPathIn(EntryRef entry, const char* plane) {
    OwnedHandle handle(NewEntryHandle(entry));
    OwnedCF<CFStringRef> path(IORegistryEntryCopyPath(handle.get(), plane));
    if (!path) return "null";
    char text[2048] = {};
    EXPECT_TRUE(CFStringGetCString(path.get(), text, sizeof text, kCFStringEncodingUTF8));
    return text;
  }

  // The end of a chain of entries below the platform (the plane's "/") in IOService whose names
  // make a path of `length` bytes; `path` gets that path.
  EntryRef EntryWithPathLength(size_t length, std::string* path) {
    std::vector<std::string> route = {"AppleACPIPlatformExpert"};
    EntryRef parent = sample.platform;
    for (*path = PathAlong("IOService", route, true); path->size() < length; *path = PathAlong("IOService", route, true)) {
      const size_t separator = route.size() > 1 ? 1 : 0;
      route.push_back(std::string(std::min<size_t>(100, length - path->size() - separator), 'n'));
      EntryRef child = AddEntry("IOService", route.back().c_str());
      AttachChild(parent, child, "IOService");
      parent = child;
    }
    return parent;
  }

  SampleRegistry sample;
};

TEST_F(NamesAndPathsTest, NameIsThePlanesNameElseTheDefaultName) {
  const PlaneCase cases[] = {
      {sample.root, "IOService", "Root"},
      {sample.pci, "IOService", "PCI0"},
      {sample.pci, "IODeviceTree", "pci"},
      {sample.gfx, "IODeviceTree", "display"},
      {sample.radeon, "IODeviceTree", "AMDRadeonAccelerator"},
      {sample.pci, "", "PCI0"},
      {sample.pci, nullptr, "PCI0"},
      {sample.pci, "NoSuchPlane", "PCI0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameIn(c.entry, c.plane), c.expected) << "plane " << (c.plane ? c.plane : "(null)");
  }
}

TEST_F(NamesAndPathsTest, PathsFollowFirstParentsWithLocations) {
  const PlaneCase cases[] = {
      {sample.root, "IOService", "IOService:/"},
      {sample.root, "IODeviceTree", "IODeviceTree:/"},
      {sample.root, "IOUSB", "IOUSB:/"},
      {sample.platform, "IOService", "IOService:/"},
      {sample.pci, "IOService", "IOService:/PCI0@0"},
      {sample.gfx, "IOService", "IOService:/PCI0@0/GFX0@2"},
      {sample.intel, "IOService", "IOService:/PCI0@0/GFX0@2/IntelAccelerator"},
      {sample.pci, "IODeviceTree", "IODeviceTree:/"},
      {sample.gfx, "IODeviceTree", "IODeviceTree:/display@2"},
      {sample.chosen, "IODeviceTree", "IODeviceTree:/chosen"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathIn(c.entry, c.plane), c.expected);
    EXPECT_EQ(CopiedPathIn(c.entry, c.plane), c.expected);
  }
}

TEST_F(NamesAndPathsTest, PathOutsideThePlaneOrInAnUnknownPlaneIsAnError) {
  const std::string notAttached = Error(kIOReturnNotAttached);
  const std::string badArgument = Error(kIOReturnBadArgument);
  const PlaneCase cases[] = {
      {sample.radeon, "IODeviceTree", notAttached},
      {sample.orphan, "IOService", notAttached},
      {sample.chosen, "IOService", notAttached},
      {sample.gfx, "NoSuchPlane", badArgument},
      {sample.gfx, "", badArgument},
      {sample.gfx, nullptr, badArgument},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathIn(c.entry, c.plane), c.expected);
    EXPECT_EQ(CopiedPathIn(c.entry, c.plane), "null");
  }
}

TEST_F(NamesAndPathsTest, LongNamesAndClassNamesAreCutTo127Bytes) {
  const std::string longText(300, 'x');
  EntryRef entry = AddEntry(longText.c_str(), longText.c_str());
  EXPECT_EQ(NameIn(entry, "IOService"), std::string(127, 'x'));
  OwnedHandle handle(NewEntryHandle(entry));
  io_name_t className;
  memset(className, 'z', sizeof className);
  ASSERT_EQ(IOObjectGetClass(handle.get(), className), KERN_SUCCESS);
  EXPECT_EQ(std::string(className), std::string(127, 'x'));
}

TEST_F(NamesAndPathsTest, PathMustFitIn512BytesWithItsZero) {
  for (size_t length : {size_t(510), size_t(511), size_t(512), size_t(700)}) {
    std::string expected;
    EntryRef entry = EntryWithPathLength(length, &expected);
    ASSERT_EQ(expected.size(), length);
    std::string copied = CopiedPathIn(entry, "IOService");
    EXPECT_EQ(copied, expected);
    if (length <= 511) {
      EXPECT_EQ(PathIn(entry, "IOService"), expected);
    } else {
      EXPECT_EQ(PathIn(entry, "IOService"), Error(kIOReturnBadArgument)) << length;
    }
  }
}

TEST_F(NamesAndPathsTest, PlaneNamesNeedNotEndWithinTheirBuffer) {
  io_name_t plane;
  memset(plane, 'P', sizeof plane);
  EXPECT_EQ(NameIn(sample.pci, plane), "PCI0");
  EXPECT_EQ(PathIn(sample.pci, plane), Error(kIOReturnBadArgument));
}

TEST_F(NamesAndPathsTest, PlanesASnapshotBringsAreRegistered) {
  EntryRef device = AddEntry("IOService", "device");
  AttachChild(RootEntry(), sample.platform, "IOACPIPlane");
  AttachChild(sample.platform, device, "IOACPIPlane");
  SetLocationInPlane(device, "IOACPIPlane", "1f");
  std::vector<std::string> planes = PlaneNames();
  std::vector<std::string> expected = {"IOService", "IODeviceTree", "IOPower", "IOUSB", "IOFireWire", "IOAudio",
                                       "IOACPIPlane"};
  EXPECT_EQ(planes, expected);
  EXPECT_EQ(PathIn(sample.platform, "IOACPIPlane"), "IOACPIPlane:/");
  EXPECT_EQ(PathIn(device, "IOACPIPlane"), "IOACPIPlane:/device@1f");
}

}  // namespace
}  // namespace kzr::iokit::testing
