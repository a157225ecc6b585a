// Hosts that lack the array, instance, string, lock or array-procedure entry points: nodes and
// lists give nil or empty results, nothing crashes, and the books balance.
#include <gtest/gtest.h>

#include <functional>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using MissingEntriesTest = RegistryTest;
using Strings = std::vector<std::string>;

struct Case {
  const char* label;
  std::set<std::string> missing;
  std::function<void(Host&)> check;
  double version = 2019.1;
};

std::optional<std::vector<ObjectRef>> PciDevices(Host& host) {
  return ArrayResult(host, host.CallModule("IORegistryKZR", "MatchingServices", {Value::Text("IOPCIDevice")}));
}

void NoArrays(Host& host) {
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(ListLength(NodeList(host, root, "Children")), -1);
  EXPECT_EQ(ListLength(NodeList(host, root, "Parents")), -1);
  EXPECT_EQ(IntegerProperty(host, root, "ChildCount"), 0);
  EXPECT_EQ(IntegerProperty(host, root, "ParentCount"), 0);
  EXPECT_TRUE(host.CallMethod(root, "Child", {Value::Integer(0)}).IsNil());
  EXPECT_EQ(TakeExceptions(host),
            Strings{"OutOfBoundsException: Parameter index to method Child is too big. Range is 0 to -1, but value is 0."});
  EXPECT_EQ(ListLength(PciDevices(host)), -1);
}

void NoInstances(Host& host) {
  for (const char* method : {"ServiceRoot", "DeviceRoot", "PowerRoot", "USBRoot"}) {
    EXPECT_FALSE(ModuleNode(host, method)) << method;
  }
  EXPECT_FALSE(ModuleNode(host, "Root", {Value::Text("IOService")}));
  std::optional<std::vector<ObjectRef>> devices = PciDevices(host);
  ASSERT_TRUE(devices.has_value());
  EXPECT_EQ(Names(host, *devices), (Strings{"<nil>", "<nil>", "<nil>"}));
}

void NoInsertProcedure(Host& host) {
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(ListLength(NodeList(host, root, "Children")), 0);
  EXPECT_EQ(IntegerProperty(host, root, "ChildCount"), 0);
  EXPECT_EQ(ListLength(PciDevices(host)), 0);
}

void NoGetProcedure(Host& host) {
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(IntegerProperty(host, root, "ChildCount"), 1);
  EXPECT_TRUE(host.CallMethod(root, "Child", {Value::Integer(0)}).IsNil());
  EXPECT_EQ(TakeExceptions(host), Strings());
}

void NoStringBuilding(Host& host) {
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(StringProperty(host, root, "Name"), std::nullopt);
  EXPECT_EQ(StringProperty(host, root, "IOClass"), std::nullopt);
  EXPECT_EQ(ListLength(PciDevices(host)), 3);
}

// Without "REALConvertString" the plane of Root stays nil: the root is seen in no plane.
void NoStringConversion(Host& host) {
  ObjectRef root = ModuleNode(host, "Root", {Value::Text("IOService")});
  ASSERT_TRUE(root);
  EXPECT_EQ(StringProperty(host, root, "Name"), "Root");
  EXPECT_EQ(IntegerProperty(host, root, "ChildCount"), 0);
  EXPECT_EQ(StringProperty(host, ModuleNode(host, "ServiceRoot"), "Path"), "IOService:/");
}

// Without "REALLockString" a node can hold no plane of its own: it sees the registry in none,
// and gives back no lock of the plane that it never took.
void NoStringLocks(Host& host) {
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(StringProperty(host, root, "Name"), "Root");
  EXPECT_EQ(StringProperty(host, root, "Path"), std::nullopt);
  EXPECT_EQ(IntegerProperty(host, root, "ChildCount"), 0);
  EXPECT_EQ(Names(host, *PciDevices(host)), (Strings{"USB1", "GFX0", "SATA"}));
}

// Without "REALLockObject" no list can be handed out with a lock of the caller's: Children and
// Parents give nil, while Child gives each child through the host's get procedure, on hosts
// with element tables too.
void NoObjectLocks(Host& host) {
  ObjectRef platform = ModuleNode(host, "ServiceRoot");
  ASSERT_TRUE(platform);
  EXPECT_EQ(ListLength(NodeList(host, platform, "Children")), -1);
  EXPECT_EQ(ListLength(NodeList(host, platform, "Parents")), -1);
  EXPECT_EQ(IntegerProperty(host, platform, "ChildCount"), 1);
  Value child = host.CallMethod(platform, "Child", {Value::Integer(0)});
  ASSERT_FALSE(child.IsNil());
  EXPECT_EQ(StringProperty(host, child.object(), "Name"), "AppleACPIPlatformExpert");
  EXPECT_EQ(host.CallCount("ObjectArrayGet"), 1);
}

TEST_F(MissingEntriesTest, EachMissingEntryGivesNeutralResults) {
  const Case cases[] = {
      {"no arrays", {"RuntimeArrayCreateSingleDimBoundedArray"}, NoArrays},
      {"no instances", {"PluginNewInstance"}, NoInstances},
      {"no insert procedure", {"PluginObjectArrayInsertProc", "RuntimeArrayDirectGetInsertProc"}, NoInsertProcedure},
      {"no get procedure", {"PluginObjectArrayGetProc", "RuntimeArrayDirectGetGetProc"}, NoGetProcedure},
      {"no string building", {"REALBuildString"}, NoStringBuilding},
      {"no string conversion", {"REALConvertString"}, NoStringConversion},
      {"no string locks", {"REALLockString"}, NoStringLocks},
      {"no object locks", {"REALLockObject"}, NoObjectLocks},
      {"no object locks on a host with element tables", {"REALLockObject"}, NoObjectLocks, 2013.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Host host({.version = c.version, .missingEntries = c.missing});
    c.check(host);
    EXPECT_EQ(TakeExceptions(host), Strings());
  }
}

}  // namespace
}  // namespace registry_test
