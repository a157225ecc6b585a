// A node's destructor gives back what the node holds in a fixed order: the plane string, then
// the list of children, then the list of parents (then, outside the host, its registry entry
// and property list).
#include <gtest/gtest.h>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using NodeDestructorTest = RegistryTest;

// "<entry>" for each logged call, with "(children)" or "(parents)" when it is about that list.
std::vector<std::string> Described(const std::vector<kzr::host::EntryCall>& log, const ObjectRef& children,
                                   const ObjectRef& parents) {
  std::vector<std::string> lines;
  for (const kzr::host::EntryCall& call : log) {
    const char* about = call.subject == children.get() ? " (children)" : call.subject == parents.get() ? " (parents)" : "";
    lines.push_back(call.entry + about);
  }
  return lines;
}

TEST_F(NodeDestructorTest, GivesBackThePlaneThenTheChildrenThenTheParents) {
  Host host;
  std::vector<ObjectRef> top = Children(host, ModuleNode(host, "ServiceRoot"));
  ASSERT_FALSE(top.empty());
  ObjectRef platform = top[0];
  top.clear();
  // Host code keeps both lists, so that giving them up destroys nothing inside the destructor.
  Value children = host.CallMethod(platform, "Children");
  Value parents = host.CallMethod(platform, "Parents");
  ASSERT_FALSE(children.IsNil());
  ASSERT_FALSE(parents.IsNil());
  host.StartCallLog();
  platform.reset();
  EXPECT_EQ(Described(host.TakeCallLog(), children.object(), parents.object()),
            (std::vector<std::string>{"REALUnlockString", "REALUnlockObject (children)", "REALUnlockObject (parents)"}));
}

}  // namespace
}  // namespace registry_test
