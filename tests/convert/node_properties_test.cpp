// A node's property list: Properties, CFProperties and DataCount read the entry's properties from
// I/O Kit once and keep them (a later change of the entry is not seen through that node, a
// failed load is tried again); each Properties call makes a new Dictionary, each CFProperties
// call a new wrapper around the node's own list; a node host code made itself has no list.
#include <cstring>

#include "convert/convert_test.h"

namespace convert_test {
namespace {



class NodeListTest : public ConvertTest {
 protected:
  // Sets "p0" to "p(count-1)", each holding its own index. A later call with a larger count
  // overwrites the earlier keys and adds the rest, so 1 and then 2 leaves two properties, not
  // three.
  void HoldNumbered(int count) {
    for (int i = 0; i < count; ++i) {
      CFTypeRef value = NewNumber(kCFNumberSInt32Type, i);
      Hold(("p" + std::to_string(i)).c_str(), value);
      CFRelease(value);
    }
  }
  // Counts failed loads as well as successful ones.
  int Loads() const { return kzr::iokit::CallCount("IORegistryEntryCreateCFProperties"); }
};

TEST_F(NodeListTest, DataCountCountsTheProperties) {
  HoldNumbered(12);
  Host host;
  EXPECT_EQ(host.GetProperty(HolderNode(host), "DataCount").integer(), 12);
  ObjectRef made = host.NewInstance("IORegistryNodeKZR");
  // Taken after the holder's own load, so the comparison below sees only what the node without an
  // entry causes.
  const int loads = kzr::iokit::CallCount("IORegistryEntryCreateCFProperties");
  EXPECT_EQ(host.GetProperty(made, "DataCount").integer(), -1) << "no entry, no list";
  EXPECT_TRUE(host.CallMethod(made, "Properties").IsNil());
  EXPECT_TRUE(host.CallMethod(made, "CFProperties").IsNil());
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryCreateCFProperties"), loads) << "no entry, no load tried";
  EXPECT_TRUE(TakeExceptions(host).empty());
}

TEST_F(NodeListTest, TwoPropertiesGiveTwoDictionariesFromOneLoad) {
  HoldNumbered(3);
  Host host;
  ObjectRef node = HolderNode(host);
  ObjectRef first = host.CallMethod(node, "Properties").object();
  ObjectRef second = host.CallMethod(node, "Properties").object();
  // Both Dictionaries are still held here, so the second cannot have reused the first one's
  // address and different pointers do mean different objects.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(kzr::HostValueText(host, first), "{String \"p0\": Integer 0, String \"p1\": Integer 1, String \"p2\": Integer 2}");
  EXPECT_EQ(kzr::HostValueText(host, second), kzr::HostValueText(host, first));
  EXPECT_EQ(host.GetProperty(node, "DataCount").integer(), 3);
  // Two Properties calls and one DataCount read shared this load.
  EXPECT_EQ(Loads(), 1);
}

// The CF reference a sibling wrapper holds at byte 24.
CFTypeRef WrappedReference(const ObjectRef& wrapper) {
  // The wrapper stores the reference as 32 bits, so it is copied out as such and widened to a
  // pointer; this needs CF objects whose addresses fit in 32 bits. The result is borrowed: no
  // retain is taken, which the retain count check in the next test relies on.
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const char*>(wrapper.get()) + 24, sizeof word);
  return reinterpret_cast<CFTypeRef>(static_cast<uintptr_t>(word));
}

TEST_F(NodeListTest, TwoCFPropertiesWrapTheNodesOwnListWithARetainEach) {
  HoldNumbered(2);
  Host host({.siblings = kzr::host::SiblingClasses::kAll});
  ObjectRef node = HolderNode(host);
  ObjectRef first = host.CallMethod(node, "CFProperties").object();
  ObjectRef second = host.CallMethod(node, "CFProperties").object();
  // Must stop the test on nil, since WrappedReference reads memory at an offset from the wrapper's
  // address.
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(host.ClassName(first), "CFDictionaryKZR");
  CFTypeRef list = WrappedReference(first);
  EXPECT_EQ(WrappedReference(second), list);
  // Holds only while `node`, `first` and `second` are all alive: 1 + 2 = 3.
  EXPECT_EQ(CFGetRetainCount(list), 3) << "the node's and one for each wrapper";
  EXPECT_EQ(CFDictionaryGetCount(static_cast<CFDictionaryRef>(list)), 2);
  EXPECT_EQ(Loads(), 1);
}

TEST_F(NodeListTest, CFPropertiesFallsBackToCFObjectAndIsNilWithoutSiblings) {
  HoldNumbered(1);
  {
    Host host({.siblings = kzr::host::SiblingClasses::kObjectOnly});
    EXPECT_EQ(host.ClassName(host.CallMethod(HolderNode(host), "CFProperties").object()), "CFObjectKZR");
  }
  // With no sibling class there is nothing to wrap the list in, yet the load has already happened
  // by then, so DataCount still answers 1.
  Host host({.siblings = kzr::host::SiblingClasses::kNone});
  ObjectRef node = HolderNode(host);
  EXPECT_TRUE(host.CallMethod(node, "CFProperties").IsNil());
  EXPECT_EQ(host.GetProperty(node, "DataCount").integer(), 1) << "the list stays loaded";
  EXPECT_TRUE(host.CallMethod(host.NewInstance("IORegistryNodeKZR"), "CFProperties").IsNil());
}

TEST_F(NodeListTest, ANodeKeepsTheListItLoadedAndANewNodeSeesTheChange) {
  HoldNumbered(1);
  Host host;
  ObjectRef node = HolderNode(host);
  // This read makes the node load its list while there is one property; without it the first load
  // would come after the change and see two.
  EXPECT_EQ(host.GetProperty(node, "DataCount").integer(), 1);
  HoldNumbered(2);
  EXPECT_EQ(kzr::HostValueText(host, host.CallMethod(node, "Properties").object()), "{String \"p0\": Integer 0}");
  // HolderNode gives a fresh node for the same entry, which does its own load.
  EXPECT_EQ(host.GetProperty(HolderNode(host), "DataCount").integer(), 2);
}

TEST_F(NodeListTest, AFailedLoadIsTriedAgainOnTheNextUse) {
  HoldNumbered(2);
  Host host;
  ObjectRef node = HolderNode(host);
  // Each FailCall covers just the next load, so it is set again before the second attempt.
  kzr::iokit::FailCall("IORegistryEntryCreateCFProperties", 1);
  EXPECT_TRUE(host.CallMethod(node, "Properties").IsNil());
  kzr::iokit::FailCall("IORegistryEntryCreateCFProperties", 1);
  EXPECT_EQ(host.GetProperty(node, "DataCount").integer(), -1);
  // Nothing is set to fail now. Getting 2 shows that neither failure was kept as the node's
  // answer.
  EXPECT_EQ(host.GetProperty(node, "DataCount").integer(), 2);
  // Two failed loads and the one that succeeded.
  EXPECT_EQ(Loads(), 3);
  // Confirms that both failures were really used up, so the nil and the -1 came from failed loads.
  EXPECT_EQ(kzr::iokit::InjectedFaultCount(), 2);
}

}  // namespace
}  // namespace convert_test
