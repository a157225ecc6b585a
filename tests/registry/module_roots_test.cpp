// The module IORegistryKZR's start points: Present, the roots of each plane (each call a new
// node) and Root with a plane named by host code, good or bad.
#include <gtest/gtest.h>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using ModuleRootsTest = RegistryTest;

TEST_F(ModuleRootsTest, PresentIsTrueOnEveryCall) {
  Host host;
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(host.CallModule("IORegistryKZR", "Present").boolean());
  // Present must answer without going to the registry: a single request for the root entry in the
  // three calls would make this count non-zero.
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryGetRootEntry"), 0);
}

TEST_F(ModuleRootsTest, ServiceRootAndPowerRootAreEqual) {
  Host host;
  ObjectRef service = ModuleNode(host, "ServiceRoot");
  ObjectRef power = ModuleNode(host, "PowerRoot");
  ASSERT_TRUE(service);
  ASSERT_TRUE(power);
  // The two nodes are separate objects, so they are compared by what they show, not by address.
  for (const char* property : {"Name", "Path"}) {
    EXPECT_EQ(StringProperty(host, service, property), StringProperty(host, power, property)) << property;
  }
  EXPECT_EQ(IntegerProperty(host, service, "ChildCount"), IntegerProperty(host, power, "ChildCount"));
  // Fixes the plane itself: the comparison above would also pass if both roots had the same wrong
  // path, or none at all.
  EXPECT_EQ(StringProperty(host, power, "Path"), "IOService:/");
}

TEST_F(ModuleRootsTest, RootOfTheDeviceTreeEqualsDeviceRoot) {
  Host host;
  ObjectRef named = ModuleNode(host, "Root", {Value::Text("IODeviceTree")});
  ObjectRef device = ModuleNode(host, "DeviceRoot");
  ASSERT_TRUE(named);
  ASSERT_TRUE(device);
  // The literal path comes first because two missing paths would compare equal on the next line.
  EXPECT_EQ(StringProperty(host, named, "Path"), "IODeviceTree:/");
  EXPECT_EQ(StringProperty(host, named, "Path"), StringProperty(host, device, "Path"));
  EXPECT_EQ(Names(host, Children(host, named)), Names(host, Children(host, device)));
}

TEST_F(ModuleRootsTest, EachRootMethodSeesItsPlane) {
  struct Case {
    const char* method;
    const char* path;
  };
  // The text before the colon is the plane the node looks through. PowerRoot is the one method
  // whose plane repeats another's, IOService.
  const Case cases[] = {{"ServiceRoot", "IOService:/"}, {"DeviceRoot", "IODeviceTree:/"},
                        {"AudioRoot", "IOAudio:/"},     {"FirewireRoot", "IOFireWire:/"},
                        {"USBRoot", "IOUSB:/"},         {"PowerRoot", "IOService:/"}};
  Host host;
  for (const Case& c : cases) {
    ObjectRef root = ModuleNode(host, c.method);
    ASSERT_TRUE(root) << c.method;
    EXPECT_EQ(StringProperty(host, root, "Path"), c.path) << c.method;
  }
  ObjectRef usb = ModuleNode(host, "USBRoot");
  // Shows that the listing follows the plane as well as the path: the same call on ServiceRoot
  // gives AppleACPIPlatformExpert, while here USB1 hangs directly below the root.
  EXPECT_EQ(Names(host, Children(host, usb)), std::vector<std::string>{"USB1"});
}

TEST_F(ModuleRootsTest, TwoCallsGiveTwoDistinctNodes) {
  Host host;
  ObjectRef first = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(first);
  // The first node is still held while the second is made, so the second cannot take over a freed
  // address and look like the same object.
  EXPECT_NE(ModuleNode(host, "ServiceRoot").get(), first.get());
}

// A plane that names no plane of the registry still gives the root, seen in no plane: its
// default name, no path and no children; nothing is raised.
TEST_F(ModuleRootsTest, RootWithABadPlaneGivesALonelyRoot) {
  // In the non-ASCII name, the bytes C3 A9 are one UTF-8 character. The escape ends at the "r"
  // because that is no hex digit; a letter from a to f there would be read as part of it.
  const std::vector<std::pair<const char*, Value>> planes = {
      {"nil", Value::Nil()},
      {"empty", Value::Text("")},
      {"unknown", Value::Text("IONoSuchPlane")},
      {"non-ASCII", Value::Text("IOS\xC3\xA9rvice")},
  };
  Host host;
  for (const auto& [label, plane] : planes) {
    ObjectRef root = ModuleNode(host, "Root", {plane});
    ASSERT_TRUE(root) << label;
    EXPECT_EQ(StringProperty(host, root, "Name"), "Root") << label;
    // Path must be nil here, which differs from an empty string: StringProperty gives nullopt only
    // for the former.
    EXPECT_EQ(StringProperty(host, root, "Path"), std::nullopt) << label;
    EXPECT_EQ(IntegerProperty(host, root, "ChildCount"), 0) << label;
    EXPECT_EQ(TakeExceptions(host), std::vector<std::string>()) << label;
  }
}

}  // namespace
}  // namespace registry_test
