// A node that host code made itself holds no registry entry: the entry getters raise
// "NilObjectException", the counters give 0, the lists are empty and Child refuses every index.
#include <gtest/gtest.h>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using HostMadeNodeTest = RegistryTest;
using Strings = std::vector<std::string>;

TEST_F(HostMadeNodeTest, EntryGettersRaiseServiceIsNil) {
  Host host;
  ObjectRef node = host.NewInstance("IORegistryNodeKZR");
  ASSERT_TRUE(node);
  for (const char* property : {"IOClass", "Name", "Path"}) {
    EXPECT_TRUE(host.GetProperty(node, property).IsNil()) << property;
    // Compared inside the loop, so each getter must raise exactly once, and a second exception
    // fails under the name of the property that raised it.
    EXPECT_EQ(TakeExceptions(host), Strings{"NilObjectException: Service is nil."}) << property;
  }
  // An integer has no nil to return, so only the exception tells this 0 from a real count of 0.
  for (const char* property : {"Busy", "RetainCount"}) {
    EXPECT_EQ(IntegerProperty(host, node, property), 0) << property;
    EXPECT_EQ(TakeExceptions(host), Strings{"NilObjectException: Service is nil."}) << property;
  }
}

TEST_F(HostMadeNodeTest, CountersAreZeroAndListsEmptyWithoutRaising) {
  Host host;
  ObjectRef node = host.NewInstance("IORegistryNodeKZR");
  ASSERT_TRUE(node);
  EXPECT_EQ(IntegerProperty(host, node, "ChildCount"), 0);
  EXPECT_EQ(IntegerProperty(host, node, "ParentCount"), 0);
  for (const char* list : {"Children", "Parents"}) {
    std::optional<std::vector<ObjectRef>> nodes = NodeList(host, node, list);
    // A missing array is not the same as an empty one, and the next line dereferences the
    // optional, so the test must stop here without a value.
    ASSERT_TRUE(nodes.has_value()) << list;
    EXPECT_TRUE(nodes->empty()) << list;
  }
  EXPECT_EQ(TakeExceptions(host), Strings());
  // The empty children must come from the node itself, without asking I/O Kit for an iterator.
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetChildIterator"), 0);
}

TEST_F(HostMadeNodeTest, ChildRefusesIndexZeroWithAnEmptyRange) {
  Host host;
  ObjectRef node = host.NewInstance("IORegistryNodeKZR");
  ASSERT_TRUE(node);
  EXPECT_TRUE(host.CallMethod(node, "Child", {Value::Integer(0)}).IsNil());
  // The upper bound is the child count less one: 0 children give 0 - 1 = -1, so even index 0 is
  // too big.
  EXPECT_EQ(TakeExceptions(host),
            Strings{"OutOfBoundsException: Parameter index to method Child is too big. Range is 0 to -1, but value is 0."});
}

}  // namespace
}  // namespace registry_test
