// A walk over the small registry with one failing call at every point it can fail: for any
// I/O Kit call, for each I/O Kit function and for the host entries that make nodes, arrays and
// strings, the nth call fails for n = 1, 2, ... until a walk injects nothing. Every value seen
// is then the value of a sound walk or its neutral result, nothing is raised, and every handle
// comes back after each walk.
#include <gtest/gtest.h>

#include <map>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

// What host code reads of one node.
struct NodeRecord {
  std::optional<std::string> name, ioClass, path;
  int32_t busy = 0, retainCount = 0, childCount = 0, parentCount = 0;
};

// Nodes by where the walk met them: "service/0/2" is the third child of the first child of
// the service root, "match/1" the second service matching "IOPCIDevice".
using Walk = std::map<std::string, NodeRecord>;

void RecordTree(Host& host, const ObjectRef& node, const std::string& key, Walk& walk) {
  walk[key] = {StringProperty(host, node, "Name"), StringProperty(host, node, "IOClass"),
               StringProperty(host, node, "Path"), IntegerProperty(host, node, "Busy"),
               IntegerProperty(host, node, "RetainCount"), IntegerProperty(host, node, "ChildCount"),
               IntegerProperty(host, node, "ParentCount")};
  NodeList(host, node, "Parents");
  std::optional<std::vector<ObjectRef>> children = NodeList(host, node, "Children");
  if (!children) return;
  for (size_t i = 0; i < children->size(); ++i) {
    if ((*children)[i]) RecordTree(host, (*children)[i], key + "/" + std::to_string(i), walk);
  }
}

Walk WalkRegistry(Host& host) {
  Walk walk;
  for (const char* root : {"ServiceRoot", "DeviceRoot"}) {
    if (ObjectRef node = ModuleNode(host, root)) RecordTree(host, node, root, walk);
  }
  Value matching = host.CallModule("IORegistryKZR", "MatchingServices", {Value::Text("IOPCIDevice")});
  std::optional<std::vector<ObjectRef>> services = ArrayResult(host, matching);
  for (size_t i = 0; services && i < services->size(); ++i) {
    if ((*services)[i]) RecordTree(host, (*services)[i], "match/" + std::to_string(i), walk);
  }
  return walk;
}

// Each value of `seen` is the sound one or neutral; lists may only have lost members.
void ExpectSoundOrNeutral(const Walk& seen, const Walk& sound, const std::string& fault) {
  for (const auto& [key, record] : seen) {
    auto found = sound.find(key);
    ASSERT_NE(found, sound.end()) << fault << ": a node at " << key;
    const NodeRecord& expected = found->second;
    for (auto field : {&NodeRecord::name, &NodeRecord::ioClass, &NodeRecord::path}) {
      if (record.*field) {
        EXPECT_EQ(record.*field, expected.*field) << fault << " at " << key;
      }
    }
    for (auto field : {&NodeRecord::busy, &NodeRecord::retainCount}) {
      if (record.*field != 0) {
        EXPECT_EQ(record.*field, expected.*field) << fault << " at " << key;
      }
    }
    EXPECT_LE(record.childCount, expected.childCount) << fault << " at " << key;
    EXPECT_LE(record.parentCount, expected.parentCount) << fault << " at " << key;
    EXPECT_GE(record.childCount, 0) << fault << " at " << key;
  }
}

class FaultSweepTest : public RegistryTest {
 protected:
  // Walks with the nth call of `arm`'s target failing, for n = 1, 2, ... until `injected`
  // reports that nothing failed.
  template <typename Arm, typename Injected>
  void Sweep(Host& host, const std::string& function, Arm arm, Injected injected) {
    const Walk sound = WalkRegistry(host);
    int n = 1;
    for (;; ++n) {
      kzr::Books before = CurrentBooks();
      int injectedBefore = injected();
      arm(n);
      Walk seen = WalkRegistry(host);
      bool failed = injected() > injectedBefore;
      arm(0);
      std::string fault = function + " failing at call " + std::to_string(n);
      ExpectSoundOrNeutral(seen, sound, fault);
      EXPECT_EQ(TakeExceptions(host), std::vector<std::string>()) << fault;
      EXPECT_EQ(CurrentBooks().ioHandles, before.ioHandles) << fault;
      if (!failed) break;
    }
    EXPECT_GT(n, 1) << function << " never failed: the walk does not call it";
  }
};

class IOKitFaultSweepTest : public FaultSweepTest, public testing::WithParamInterface<const char*> {};

TEST_P(IOKitFaultSweepTest, EveryFailingCallGivesItsNeutralResult) {
  Host host({.version = 2019.1});
  std::string function = GetParam();
  Sweep(
      host, function, [&](int n) { kzr::iokit::FailCall(function.c_str(), n); },
      [] { return kzr::iokit::InjectedFaultCount(); });
}

INSTANTIATE_TEST_SUITE_P(
    Functions, IOKitFaultSweepTest,
    testing::Values(kzr::iokit::kAnyIOKitCall, "IORegistryGetRootEntry", "IORegistryEntryGetChildIterator", "IORegistryEntryGetParentIterator",
                    "IOIteratorNext", "IOObjectRelease", "IORegistryEntryGetNameInPlane", "IOObjectGetClass",
                    "IORegistryEntryCopyPath", "IOServiceGetBusyState",
                    "IOObjectGetRetainCount", "IOServiceMatching", "IOServiceGetMatchingServices"),
    [](const testing::TestParamInfo<const char*>& info) {
      return info.param == std::string(kzr::iokit::kAnyIOKitCall) ? std::string("AnyCall") : std::string(info.param);
    });

class HostFaultSweepTest : public FaultSweepTest, public testing::WithParamInterface<const char*> {};

TEST_P(HostFaultSweepTest, EveryFailingEntryGivesItsNeutralResult) {
  Host host({.version = 2019.1});
  std::string entry = GetParam();
  Sweep(
      host, entry, [&](int n) { host.FailCall(entry, n); }, [&] { return host.InjectedFaultCount(); });
}

INSTANTIATE_TEST_SUITE_P(Entries, HostFaultSweepTest,
                         testing::Values("PluginNewInstance", "RuntimeArrayCreateSingleDimBoundedArray",
                                         "REALBuildString"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace registry_test
