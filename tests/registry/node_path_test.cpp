// Path on a system that has IORegistryEntryCopyPath: the copied path, whole even past the
// 511 characters of a path buffer, and the path buffer when the copy gives nothing or a string
// that makes no host string.
#include <gtest/gtest.h>

#include <CFStandIn.h>

#include "platform/iokit_path_form.h"
#include "registry/registry_test.h"

namespace registry_test {
namespace {

using NodePathTest = RegistryTest;

// Hangs a chain of `depth` entries with 60-character names under the root in "IOService", after
// the platform (so the chain's first entry keeps its component); returns the path of the last one.
std::string AddLongChain(int depth) {
  std::vector<std::string> route;
  kzr::iokit::EntryRef parent = kzr::iokit::RootEntry();
  for (int level = 0; level < depth; ++level) {
    route.push_back("Level" + std::to_string(level) + std::string(54, 'x'));
    kzr::iokit::EntryRef entry = kzr::iokit::AddEntry("IOService", route.back().c_str());
    kzr::iokit::AttachChild(parent, entry, "IOService");
    parent = entry;
  }
  return kzr::iokit::testing::PathAlong("IOService", route, false);
}

// The node at the end of the first-child chain below the second child of the service root.
ObjectRef ChainEnd(Host& host) {
  std::vector<ObjectRef> top = Children(host, ModuleNode(host, "ServiceRoot"));
  if (top.size() < 2) return ObjectRef();
  ObjectRef node = top[1];
  for (std::vector<ObjectRef> below; !(below = Children(host, node)).empty();) node = below[0];
  return node;
}

TEST_F(NodePathTest, PathIsTheCopiedPathEvenPastABuffer) {
  std::string expected = AddLongChain(10);
  ASSERT_GT(expected.size(), 511u);
  Host host;
  ObjectRef end = ChainEnd(host);
  ASSERT_TRUE(end);
  EXPECT_EQ(StringProperty(host, end, "Path"), expected);
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetPath"), 0);
}

TEST_F(NodePathTest, APathThatCannotBeCopiedComesFromTheBuffer) {
  std::string expected = AddLongChain(3);
  Host host;
  ObjectRef end = ChainEnd(host);
  ASSERT_TRUE(end);
  kzr::iokit::FailCall("IORegistryEntryCopyPath", 1);
  EXPECT_EQ(StringProperty(host, end, "Path"), expected);
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetPath"), 1);
}

TEST_F(NodePathTest, ACopiedPathThatConvertsToNilGivesWayToTheBuffer) {
  std::string expected = AddLongChain(3);
  Host host;
  ObjectRef end = ChainEnd(host);
  ASSERT_TRUE(end);
  kzr::cf::ClearFaults();
  kzr::cf::FailCall("CFStringGetCString", 1);
  EXPECT_EQ(StringProperty(host, end, "Path"), expected);
  EXPECT_EQ(kzr::cf::InjectedFaultCount(), 1) << "the copied path was made and failed to convert";
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryCopyPath"), 1);
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetPath"), 1);
  kzr::cf::ClearFaults();
}

}  // namespace
}  // namespace registry_test
