// Child(index) across the host versions: every index from 0 to the last child gives that child
// (read from the array's element table below 2017.0, through the host's get procedure from
// 2017.0 on); every other index raises "OutOfBoundsException" for the method "Child" with the
// range 0 to the last index. Child and ChildCount see host code's changes to the list, take the
// upper bound 0 on a host without "RuntimeUBound", and go through the get procedure on a host
// below 2017.0 whose arrays keep word 7 null.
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

  // Child(i) of "Wide" is "child<i>" for every i.
  void ExpectEveryChildInOrder(Host& host, const ObjectRef& wide) {
    ASSERT_TRUE(wide);
    for (int i = 0; i < kWideChildren; ++i) {
      Value child = host.CallMethod(wide, "Child", {Value::Integer(i)});
      ASSERT_FALSE(child.IsNil()) << i;
      EXPECT_EQ(StringProperty(host, child.object(), "Name"), "child" + std::to_string(i));
    }
  }

  int GetProcedureCalls(Host& host) {
    return host.CallCount("PluginObjectArrayGetProc") + host.CallCount("RuntimeArrayDirectGetGetProc");
  }
};

TEST_P(NodeChildTest, EveryIndexOfAWideNodeGivesThatChild) {
  Host host({.version = GetParam().version});
  ExpectEveryChildInOrder(host, WideNode(host));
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

// Children hands out the node's own list: host code that changes it changes what ChildCount and
// Child see, through the element table below 2017.0 and the get procedure from 2017.0 on.
TEST_P(NodeChildTest, HostCodeChangingTheListChangesChildCountAndChild) {
  Host host({.version = GetParam().version});
  ObjectRef wide = WideNode(host);
  ASSERT_TRUE(wide);
  Value list = host.CallMethod(wide, "Children");
  ASSERT_FALSE(list.IsNil());
  std::vector<ObjectRef> children = host.ArrayElements(list.object());
  ASSERT_EQ(children.size(), static_cast<size_t>(kWideChildren));
  host.SetArrayElement(list.object(), 0, children[5]);
  for (int i = 0; i < 20; ++i) host.InsertArrayElement(list.object(), kWideChildren + i, children[i % 3]);
  EXPECT_EQ(IntegerProperty(host, wide, "ChildCount"), kWideChildren + 20);
  Value first = host.CallMethod(wide, "Child", {Value::Integer(0)});
  Value last = host.CallMethod(wide, "Child", {Value::Integer(kWideChildren + 19)});
  ASSERT_FALSE(first.IsNil());
  ASSERT_FALSE(last.IsNil());
  EXPECT_EQ(first.object().get(), children[5].get());
  EXPECT_EQ(last.object().get(), children[1].get());
  EXPECT_EQ(TakeExceptions(host), Strings());
}

INSTANTIATE_TEST_SUITE_P(Versions, NodeChildTest, testing::ValuesIn(kzr::kHostVersions), kzr::HostVersionName);

using NodeChildOnLackingHostTest = NodeChildTest;

// Without "RuntimeUBound" every list counts as having the upper bound 0: one child.
TEST_F(NodeChildOnLackingHostTest, WithoutRuntimeUBoundEveryListHasTheUpperBoundZero) {
  Host host({.version = 2019.1, .missingEntries = {"RuntimeUBound"}});
  ObjectRef wide = WideNode(host);
  ASSERT_TRUE(wide);
  EXPECT_EQ(IntegerProperty(host, wide, "ChildCount"), 1);
  Value first = host.CallMethod(wide, "Child", {Value::Integer(0)});
  ASSERT_FALSE(first.IsNil());
  EXPECT_EQ(StringProperty(host, first.object(), "Name"), "child0");
  EXPECT_TRUE(host.CallMethod(wide, "Child", {Value::Integer(1)}).IsNil());
  EXPECT_EQ(TakeExceptions(host),
            Strings{"OutOfBoundsException: Parameter index to method Child is too big. Range is 0 to 0, but value is 1."});
  EXPECT_EQ(IntegerProperty(host, first.object(), "ChildCount"), 1) << "a leaf too";
  EXPECT_TRUE(host.CallMethod(first.object(), "Child", {Value::Integer(0)}).IsNil()) << "a leaf has no element 0";
  EXPECT_EQ(TakeExceptions(host), Strings());
}

class NodeChildWithoutElementTableTest : public NodeChildTest {};

// A host below 2017.0 whose arrays keep word 7 null: Child goes through the get procedure.
TEST_P(NodeChildWithoutElementTableTest, ChildGoesThroughTheGetProcedure) {
  Host host({.version = GetParam().version, .arraysShowElementTable = false});
  ExpectEveryChildInOrder(host, WideNode(host));
  EXPECT_EQ(GetProcedureCalls(host), kWideChildren);
  EXPECT_EQ(TakeExceptions(host), Strings());
}

// The host versions that report one below 2017.0.
std::vector<kzr::HostVersion> VersionsWithElementTables() {
  std::vector<kzr::HostVersion> older;
  for (const kzr::HostVersion& version : kzr::kHostVersions) {
    if (version.version && *version.version < 2017.0) older.push_back(version);
  }
  return older;
}

INSTANTIATE_TEST_SUITE_P(OlderVersions, NodeChildWithoutElementTableTest,
                         testing::ValuesIn(VersionsWithElementTables()), kzr::HostVersionName);

}  // namespace
}  // namespace registry_test
