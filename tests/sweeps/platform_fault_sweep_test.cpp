// A walk over the small registry with one failing call at every point it can fail: for any
// I/O Kit call, for each I/O Kit function and for the host entries that make nodes, arrays and
// strings and read host strings, the nth call fails for n = 1, 2, ... until a walk injects
// nothing. Every value seen is then the value of a sound walk or its neutral result, nothing is
// raised, and every handle comes back after each walk. The sweep runs on a host below 2012.0, one
// below 2017.0 and a newer one, so that Child reads the element table of older hosts and class
// names are read through each host's route (the host's conversion, its string data).
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "registry/registry_test.h"
#include "strings/host_string.h"
#include "support/host_versions.h"

namespace registry_test {
namespace {

// What host code reads of one node.
struct NodeRecord {
  std::optional<std::string> name, ioClass, path;
  int32_t busy = 0, retainCount = 0, childCount = 0, parentCount = 0;
  std::vector<std::optional<std::string>> childNames;  // the Name of Child(i) for each i below ChildCount
};

// Nodes by where the walk met them: "service/0/2" is the third child of the first child of
// the service root, "IOPCIDevice/1" the second service matching "IOPCIDevice".
using Walk = std::map<std::string, NodeRecord>;

// The Name of Child(i) of `node` for each i below its ChildCount (nullopt: nil).
std::vector<std::optional<std::string>> ChildNames(Host& host, const ObjectRef& node, int32_t childCount) {
  std::vector<std::optional<std::string>> names;
  for (int32_t i = 0; i < childCount; ++i) {
    Value child = host.CallMethod(node, "Child", {Value::Integer(i)});
    names.push_back(child.IsNil() ? std::nullopt : StringProperty(host, child.object(), "Name"));
  }
  return names;
}

void RecordTree(Host& host, const ObjectRef& node, const std::string& key, Walk& walk) {
  NodeRecord& record = walk[key] = {StringProperty(host, node, "Name"), StringProperty(host, node, "IOClass"),
                                    StringProperty(host, node, "Path"), IntegerProperty(host, node, "Busy"),
                                    IntegerProperty(host, node, "RetainCount"), IntegerProperty(host, node, "ChildCount"),
                                    IntegerProperty(host, node, "ParentCount")};
  record.childNames = ChildNames(host, node, record.childCount);
  NodeList(host, node, "Parents");
  std::optional<std::vector<ObjectRef>> children = NodeList(host, node, "Children");
  if (!children) return;
  for (size_t i = 0; i < children->size(); ++i) {
    if ((*children)[i]) RecordTree(host, (*children)[i], key + "/" + std::to_string(i), walk);
  }
}

// Records the services matching `className` under "<key>/<i>".
void RecordMatches(Host& host, const Value& className, const std::string& key, Walk& walk) {
  Value matching = host.CallModule("IORegistryKZR", "MatchingServices", {className});
  std::optional<std::vector<ObjectRef>> services = ArrayResult(host, matching);
  for (size_t i = 0; services && i < services->size(); ++i) {
    if ((*services)[i]) RecordTree(host, (*services)[i], key + "/" + std::to_string(i), walk);
  }
}

Walk WalkRegistry(Host& host) {
  Walk walk;
  for (const char* root : {"ServiceRoot", "DeviceRoot"}) {
    if (ObjectRef node = ModuleNode(host, root)) RecordTree(host, node, root, walk);
  }
  RecordMatches(host, Value::Text("IOPCIDevice"), "IOPCIDevice", walk);
  Value latin1 = Value::String(kzr::host::StringRef::Adopt(
      kzr::host::NewString("IOPCID\xE9vice", 11, kzr::host::kEncodingISOLatin1, false)));
  RecordMatches(host, latin1, "IOPCIDévice", walk);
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
    for (size_t i = 0; i < record.childNames.size() && i < expected.childNames.size(); ++i) {
      if (record.childNames[i]) {
        EXPECT_EQ(record.childNames[i], expected.childNames[i]) << fault << " at Child(" << i << ") of " << key;
      }
    }
  }
}

class FaultSweepTest : public RegistryTest {
 protected:
  // A service of a class whose name is not ASCII, under the PCI bridge.
  void SetUp() override {
    RegistryTest::SetUp();
    kzr::iokit::AttachChild(registry().pci, kzr::iokit::AddEntry("IOPCID\xC3\xA9vice", "accented"), "IOService");
  }

  // Walks with the nth call of `arm`'s target failing, for n = 1, 2, ... until `injected`
  // reports that nothing failed.
  template <typename Arm, typename Injected>
  void Sweep(Host& host, const std::string& function, Arm arm, Injected injected) {
    const Walk sound = WalkRegistry(host);
    ASSERT_EQ(sound.count("IOPCIDévice/0"), 1u) << "the class name that is not ASCII matches";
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

// A host below 2012.0 (the host's conversion reads text), one below 2017.0 (its string data)
// and a newer one (string data, and Child through the get procedure); all but the newest keep
// the element table in word 7 of their arrays.
const kzr::HostVersion kSweepHosts[] = {{"2011_0", 2011.0}, {"2013_0", 2013.0}, {"2019_1", 2019.1}};

template <typename Function>
std::string SweepName(const testing::TestParamInfo<std::tuple<Function, kzr::HostVersion>>& info) {
  std::string function = std::get<0>(info.param);
  if (function == kzr::iokit::kAnyIOKitCall) function = "AnyCall";
  return function + "_" + std::get<1>(info.param).name;
}

class IOKitFaultSweepTest : public FaultSweepTest,
                            public testing::WithParamInterface<std::tuple<const char*, kzr::HostVersion>> {};

TEST_P(IOKitFaultSweepTest, EveryFailingCallGivesItsNeutralResult) {
  Host host({.version = std::get<1>(GetParam()).version});
  std::string function = std::get<0>(GetParam());
  Sweep(
      host, function, [&](int n) { kzr::iokit::FailCall(function.c_str(), n); },
      [] { return kzr::iokit::InjectedFaultCount(); });
}

INSTANTIATE_TEST_SUITE_P(
    Functions, IOKitFaultSweepTest,
    testing::Combine(testing::Values(kzr::iokit::kAnyIOKitCall, "IORegistryGetRootEntry",
                                     "IORegistryEntryGetChildIterator", "IORegistryEntryGetParentIterator",
                                     "IOIteratorNext", "IOObjectRelease", "IORegistryEntryGetNameInPlane",
                                     "IOObjectGetClass", "IORegistryEntryCopyPath", "IOServiceGetBusyState",
                                     "IOObjectGetRetainCount", "IOServiceMatching", "IOServiceGetMatchingServices"),
                     testing::ValuesIn(kSweepHosts)),
    SweepName<const char*>);

class HostFaultSweepTest : public FaultSweepTest,
                           public testing::WithParamInterface<std::tuple<std::string, kzr::HostVersion>> {};

TEST_P(HostFaultSweepTest, EveryFailingEntryGivesItsNeutralResult) {
  Host host({.version = std::get<1>(GetParam()).version});
  const std::string& entry = std::get<0>(GetParam());
  Sweep(
      host, entry, [&](int n) { host.FailCall(entry, n); }, [&] { return host.InjectedFaultCount(); });
}

// The entries every host's walk calls, then those of one route.
std::vector<std::tuple<std::string, kzr::HostVersion>> HostEntrySweeps() {
  const char* const everyHost[] = {"PluginNewInstance",          "RuntimeArrayCreateSingleDimBoundedArray",
                                   "PluginObjectArrayInsertProc", "REALBuildString",
                                   "REALSetStringEncoding",       "REALGetStringEncoding"};
  std::vector<std::tuple<std::string, kzr::HostVersion>> sweeps;
  for (const kzr::HostVersion& host : kSweepHosts) {
    for (const char* entry : everyHost) sweeps.emplace_back(entry, host);
  }
  sweeps.emplace_back("REALConvertString", kSweepHosts[0]);
  sweeps.emplace_back("PluginGetStringData", kSweepHosts[1]);
  sweeps.emplace_back("PluginGetStringData", kSweepHosts[2]);
  sweeps.emplace_back("PluginObjectArrayGetProc", kSweepHosts[2]);
  return sweeps;
}

INSTANTIATE_TEST_SUITE_P(Entries, HostFaultSweepTest, testing::ValuesIn(HostEntrySweeps()), SweepName<std::string>);

}  // namespace
}  // namespace registry_test
