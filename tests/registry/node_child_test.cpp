// Child(index) across the host versions: every index from 0 to the last child gives that child
// (read from the array's element table below 2017.0, through the host's get procedure from
// 2017.0 on); every other index raises "OutOfBoundsException" for the method "Child" with the
// range 0 to the last index.
#include <gtest/gtest.h>

#include <climits>

#include "registry/registry_test.h"
#include "support/host_versions.h"

namespace registry_test {
namespace {

using Strings = std::vector<std::string>;
constexpr int kWideChildren = 12;

class NodeChildTest : public RegistryTest, public testing::WithParamInterface<kzr::HostVersion> {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    kzr::iokit::EntryRef wide = kzr::iokit::AddEntry("IOService", "Wide");
    kzr::iokit::AttachChild(kzr::iokit::RootEntry(), wide, "IOService");
    AddNumberedChildren(wide, kWideChildren);
  }

  // The node "Wide", second child of the service root.
  ObjectRef WideNode(Host& host) {
    std::vector<ObjectRef> children = Children(host, ModuleNode(host, "ServiceRoot"));
    return children.size() > 1 ? children[1] : ObjectRef();
  }

  int GetProcedureCalls(Host& host) {
    return host.CallCount("PluginObjectArrayGetProc") + host.CallCount("RuntimeArrayDirectGetGetProc");
  }
};

TEST_P(NodeChildTest, EveryIndexOfAWideNodeGivesThatChild) {
  Host host({.version = GetParam().version});
  ObjectRef wide = WideNode(host);
  ASSERT_TRUE(wide);
  for (int i = 0; i < kWideChildren; ++i) {
    Value child = host.CallMethod(wide, "Child", {Value::Integer(i)});
    ASSERT_FALSE(child.IsNil()) << i;
    EXPECT_EQ(StringProperty(host, child.object(), "Name"), "child" + std::to_string(i));
  }
  EXPECT_EQ(TakeExceptions(host), Strings());
  bool opaqueArrays = GetParam().version.value_or(0.0) >= 2017.0;
  EXPECT_EQ(GetProcedureCalls(host) > 0, opaqueArrays);
}

TEST_P(NodeChildTest, IndexesOutsideTheChildrenRaise) {
  struct Case {
    int32_t index;
    const char* message;
  };
  const Case cases[] = {
      {-1, "Parameter index to method Child is too small. Range is 0 to 11, but value is -1."},
      {INT_MIN, "Parameter index to method Child is too small. Range is 0 to 11, but value is -2147483648."},
      {kWideChildren, "Parameter index to method Child is too big. Range is 0 to 11, but value is 12."},
      {INT_MAX, "Parameter index to method Child is too big. Range is 0 to 11, but value is 2147483647."},
  };
  Host host({.version = GetParam().version});
  ObjectRef wide = WideNode(host);
  ASSERT_TRUE(wide);
  for (const Case& c : cases) {
    EXPECT_TRUE(host.CallMethod(wide, "Child", {Value::Integer(c.index)}).IsNil()) << c.index;
    EXPECT_EQ(TakeExceptions(host), Strings{std::string("OutOfBoundsException: ") + c.message}) << c.index;
  }
}

TEST_P(NodeChildTest, ALeafRefusesEveryIndex) {
  Host host({.version = GetParam().version});
  ObjectRef wide = WideNode(host);
  ASSERT_TRUE(wide);
  Value leaf = host.CallMethod(wide, "Child", {Value::Integer(0)});
  ASSERT_FALSE(leaf.IsNil());
  EXPECT_TRUE(host.CallMethod(leaf.object(), "Child", {Value::Integer(0)}).IsNil());
  EXPECT_EQ(TakeExceptions(host),
            Strings{"OutOfBoundsException: Parameter index to method Child is too big. Range is 0 to -1, but value is 0."});
}

INSTANTIATE_TEST_SUITE_P(Versions, NodeChildTest, testing::ValuesIn(kzr::kHostVersions), kzr::HostVersionName);

}  // namespace
}  // namespace registry_test
