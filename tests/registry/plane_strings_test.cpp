// The plane strings of the module's methods as the host sees them, read from its log of calls:
// each root method builds its plane's name as an ASCII string, which the node locks for itself
// before the method gives up its own lock; Root(plane) converts host code's string to ASCII;
// MatchingServices gives up its "IOService" plane before it lets go of host code's class name.
// Every node reached from a root holds the same plane string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry/registry_test.h"
#include "strings/host_string.h"

namespace registry_test {
namespace {

using kzr::host::EntryCall;
using kzr::host::HostString;

// The string calls of `log` about the plane or host code's argument, as "<entry> plane" and
// "<entry> argument", in order.
std::vector<std::string> StringCallsAbout(const std::vector<EntryCall>& log, const HostString* plane,
                                          const HostString* argument) {
  std::vector<std::string> calls;
  for (const EntryCall& call : log) {
    if (call.subject == nullptr) continue;
    if (call.subject == plane) calls.push_back(call.entry + " plane");
    if (call.subject == argument) calls.push_back(call.entry + " argument");
  }
  return calls;
}

// The first string the log locks, tags or converts into that is not `argument`: the plane.
const HostString* PlaneOf(const std::vector<EntryCall>& log, const HostString* argument) {
  for (const EntryCall& call : log) {
    if ((call.entry == "REALSetStringEncoding" || call.entry == "REALLockString") && call.subject != argument) {
      return static_cast<const HostString*>(call.subject);
    }
  }
  return nullptr;
}

using PlaneStringsTest = RegistryTest;

struct RootMethod {
  const char* method;
  const char* plane;
};

class RootPlaneTest : public RegistryTest, public testing::WithParamInterface<RootMethod> {};

TEST_P(RootPlaneTest, TheNodeLocksTheASCIIPlaneBeforeTheMethodGivesItUp) {
  Host host({.version = 2019.1});
  host.StartCallLog();
  ObjectRef root = ModuleNode(host, GetParam().method);
  const std::vector<EntryCall> log = host.TakeCallLog();
  ASSERT_TRUE(root);
  const HostString* plane = PlaneOf(log, nullptr);
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(StringCallsAbout(log, plane, nullptr),
            (std::vector<std::string>{"REALSetStringEncoding plane", "REALLockString plane", "REALUnlockString plane"}));
  EXPECT_EQ(kzr::host::StringBytes(plane), GetParam().plane);
  EXPECT_EQ(kzr::host::StringEncoding(plane), kzr::host::kEncodingASCII);
  EXPECT_EQ(kzr::host::StringLockCount(plane), 1) << "the node's own lock";
  const std::vector<ObjectRef> children = Children(host, root);
  EXPECT_EQ(kzr::host::StringLockCount(plane), 1 + static_cast<int>(children.size())) << "each child's lock";
}

INSTANTIATE_TEST_SUITE_P(Methods, RootPlaneTest,
                         testing::Values(RootMethod{"ServiceRoot", "IOService"}, RootMethod{"DeviceRoot", "IODeviceTree"},
                                         RootMethod{"PowerRoot", "IOService"}, RootMethod{"AudioRoot", "IOAudio"},
                                         RootMethod{"FirewireRoot", "IOFireWire"}, RootMethod{"USBRoot", "IOUSB"}),
                         [](const auto& info) { return std::string(info.param.method); });

TEST_F(PlaneStringsTest, RootConvertsHostCodesPlaneToASCIIAndGivesUpItsConversion) {
  Host host({.version = 2019.1});
  const Value argument = Value::Text("IOUSB");
  host.StartCallLog();
  ObjectRef root = ModuleNode(host, "Root", {argument});
  const std::vector<EntryCall> log = host.TakeCallLog();
  ASSERT_TRUE(root);
  const HostString* plane = PlaneOf(log, argument.string().get());
  ASSERT_NE(plane, nullptr);
  EXPECT_EQ(StringCallsAbout(log, plane, argument.string().get()),
            (std::vector<std::string>{"REALConvertString argument", "REALLockString plane", "REALUnlockString plane"}));
  EXPECT_EQ(kzr::host::StringBytes(plane), "IOUSB");
  EXPECT_EQ(kzr::host::StringEncoding(plane), kzr::host::kEncodingASCII);
  EXPECT_EQ(kzr::host::StringLockCount(plane), 1);
  EXPECT_EQ(Names(host, Children(host, root)), (std::vector<std::string>{"USB1"}));
}

struct Matching {
  const char* className;
  int services;
};

class MatchingPlaneTest : public RegistryTest, public testing::WithParamInterface<Matching> {};

// The reader of the class name locks it for its life and around its scan for ASCII; the plane is
// locked by each node made and given up before the reader is destroyed.
TEST_P(MatchingPlaneTest, MatchingServicesGivesUpThePlaneBeforeTheClassName) {
  Host host({.version = 2019.1});
  const Value className = Value::Text(GetParam().className);
  host.StartCallLog();
  const Value services = host.CallModule("IORegistryKZR", "MatchingServices", {className});
  const std::vector<EntryCall> log = host.TakeCallLog();
  ASSERT_EQ(ListLength(ArrayResult(host, services)), GetParam().services);
  const HostString* plane = PlaneOf(log, className.string().get());
  ASSERT_NE(plane, nullptr);
  std::vector<std::string> expected = {"REALSetStringEncoding plane", "REALLockString argument",
                                       "REALGetStringEncoding argument", "REALLockString argument",
                                       "REALUnlockString argument"};
  expected.insert(expected.end(), GetParam().services, "REALLockString plane");
  expected.insert(expected.end(), {"REALUnlockString plane", "REALUnlockString argument"});
  EXPECT_EQ(StringCallsAbout(log, plane, className.string().get()), expected);
  if (GetParam().services == 0) return;  // the plane string is gone
  EXPECT_EQ(kzr::host::StringBytes(plane), "IOService");
  EXPECT_EQ(kzr::host::StringEncoding(plane), kzr::host::kEncodingASCII);
  EXPECT_EQ(kzr::host::StringLockCount(plane), GetParam().services) << "one lock for each node";
}

INSTANTIATE_TEST_SUITE_P(Classes, MatchingPlaneTest,
                         testing::Values(Matching{"IOPCIDevice", 3}, Matching{"NoSuchClass", 0}),
                         [](const auto& info) { return std::string(info.param.className); });

}  // namespace
}  // namespace registry_test
