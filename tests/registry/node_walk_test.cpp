// Walking the small registry through nodes: names, classes and paths taken in the node's own
// plane, children and parents in the order the registry gives them, one element per child, and
// the lists kept by the node.
#include <gtest/gtest.h>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using NodeWalkTest = RegistryTest;
using Strings = std::vector<std::string>;

// The nodes at the end of a path of child indexes from `node`.
ObjectRef Descend(Host& host, ObjectRef node, const std::vector<int>& indexes) {
  // Each index picks from the children of the node reached so far, counting from 0. In the service
  // plane {0, 0, 1, 0} goes from the root to AppleACPIPlatformExpert, PCI0, GFX0 and Display. An
  // empty list gives back the starting node, and an index past the last child gives a null
  // reference, which callers assert on before using the result.
  for (int index : indexes) {
    std::vector<ObjectRef> children = Children(host, node);
    if (index >= static_cast<int>(children.size())) return ObjectRef();
    // Copying the reference keeps the chosen node alive once its siblings' vector goes out of
    // scope.
    node = children[index];
  }
  return node;
}

Strings Paths(Host& host, const std::vector<ObjectRef>& nodes) {
  Strings paths;
  // A node without a path still adds an element, so the result stays in step with the nodes and a
  // mismatch shows its position.
  for (const ObjectRef& node : nodes) paths.push_back(StringProperty(host, node, "Path").value_or("<nil>"));
  return paths;
}

TEST_F(NodeWalkTest, ServicePlaneNamesClassesAndPathsInRegistryOrder) {
  Host host;
  ObjectRef pci = Descend(host, ModuleNode(host, "ServiceRoot"), {0, 0});
  ASSERT_TRUE(pci);
  std::vector<ObjectRef> devices = Children(host, pci);
  EXPECT_EQ(Names(host, devices), (Strings{"USB1", "GFX0", "SATA"}));
  // The walk passed through AppleACPIPlatformExpert, yet the paths begin at PCI0@0: the platform
  // entry adds no component of its own.
  EXPECT_EQ(Paths(host, devices),
            (Strings{"IOService:/PCI0@0/USB1@1d", "IOService:/PCI0@0/GFX0@2", "IOService:/PCI0@0/SATA@1f,2"}));
  Strings classes;
  for (const ObjectRef& device : devices) classes.push_back(StringProperty(host, device, "IOClass").value_or("<nil>"));
  // IOClass is the entry's own class, so USB1 reports AppleUSBEHCI even though a search for
  // IOPCIDevice finds it too.
  EXPECT_EQ(classes, (Strings{"AppleUSBEHCI", "IOPCIDevice", "IOPCIDevice"}));
  EXPECT_EQ(IntegerProperty(host, pci, "ChildCount"), 3);
  EXPECT_TRUE(TakeExceptions(host).empty());
}

TEST_F(NodeWalkTest, ChildrenOfTheDeviceRootSeeTheDeviceTreePlane) {
  Host host;
  ObjectRef root = ModuleNode(host, "DeviceRoot");
  ASSERT_TRUE(root);
  EXPECT_EQ(StringProperty(host, root, "Path"), "IODeviceTree:/");
  std::vector<ObjectRef> top = Children(host, root);
  EXPECT_EQ(Names(host, top), (Strings{"/"}));
  // The root's single child is named "/" and has the same path as the root, so one more step down
  // is needed to reach pci.
  EXPECT_EQ(Paths(host, top), (Strings{"IODeviceTree:/"}));
  ObjectRef pci = Descend(host, root, {0, 0});
  ASSERT_TRUE(pci);
  EXPECT_EQ(StringProperty(host, pci, "Name"), "pci");
  // No method below the root is told a plane: each child takes it from the node that listed it. A
  // child that fell back to IOService would fail here.
  EXPECT_EQ(StringProperty(host, pci, "Path"), "IODeviceTree:/pci@0");
  std::vector<ObjectRef> devices = Children(host, pci);
  EXPECT_EQ(Names(host, devices), (Strings{"usb", "display"}));
  EXPECT_EQ(Paths(host, devices), (Strings{"IODeviceTree:/pci@0/usb@1D", "IODeviceTree:/pci@0/display@2"}));
  EXPECT_EQ(StringProperty(host, devices[1], "IOClass"), "IOPCIDevice");
}

TEST_F(NodeWalkTest, ParentsInTheOrderTheyWereAttached) {
  Host host;
  // This route reaches Display through GFX0, the child at index 1. Parents must still give SATA as
  // well, since the list comes from the registry and not from the way the node was reached.
  ObjectRef display = Descend(host, ModuleNode(host, "ServiceRoot"), {0, 0, 1, 0});
  ASSERT_TRUE(display);
  EXPECT_EQ(StringProperty(host, display, "Name"), "Display");
  std::optional<std::vector<ObjectRef>> parents = NodeList(host, display, "Parents");
  ASSERT_TRUE(parents.has_value());
  EXPECT_EQ(Names(host, *parents), (Strings{"GFX0", "SATA"}));
  EXPECT_EQ(IntegerProperty(host, display, "ParentCount"), 2);
  // Parents pass the plane on just as children do, so the nodes listed upwards have service plane
  // paths.
  EXPECT_EQ(Paths(host, *parents), (Strings{"IOService:/PCI0@0/GFX0@2", "IOService:/PCI0@0/SATA@1f,2"}));
}

TEST_F(NodeWalkTest, LeafHasAnEmptyListAndCountZero) {
  Host host;
  ObjectRef display = Descend(host, ModuleNode(host, "ServiceRoot"), {0, 0, 1, 0});
  ASSERT_TRUE(display);
  std::optional<std::vector<ObjectRef>> children = NodeList(host, display, "Children");
  // Separates an empty array from nil, which a plain count of 0 would not do.
  ASSERT_TRUE(children.has_value());
  EXPECT_TRUE(children->empty());
  EXPECT_EQ(IntegerProperty(host, display, "ChildCount"), 0);
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  EXPECT_EQ(IntegerProperty(host, root, "ParentCount"), 0);
}

TEST_F(NodeWalkTest, OneElementPerChildOfAWideNode) {
  // The entry joins the root after the platform already there, which makes it the child at index 1
  // that Descend asks for below.
  kzr::iokit::EntryRef wide = kzr::iokit::AddEntry("IOService", "Wide");
  kzr::iokit::AttachChild(kzr::iokit::RootEntry(), wide, "IOService");
  AddNumberedChildren(wide, 25);
  Host host;
  ObjectRef node = Descend(host, ModuleNode(host, "ServiceRoot"), {1});
  ASSERT_TRUE(node);
  std::vector<ObjectRef> children = Children(host, node);
  ASSERT_EQ(children.size(), 25u);
  EXPECT_EQ(IntegerProperty(host, node, "ChildCount"), 25);
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(StringProperty(host, children[i], "Name"), "child" + std::to_string(i));
  }
}

TEST_F(NodeWalkTest, ChildrenTwiceIsTheNodesOwnArray) {
  Host host;
  ObjectRef root = ModuleNode(host, "ServiceRoot");
  Value first = host.CallMethod(root, "Children");
  Value second = host.CallMethod(root, "Children");
  ASSERT_FALSE(first.IsNil());
  ASSERT_FALSE(second.IsNil());
  // Both values are held during the comparison, so equal addresses mean one array and not a new
  // one in a freed place.
  EXPECT_EQ(first.object().get(), second.object().get());
  Value parents = host.CallMethod(root, "Parents");
  // The root has no parents, but its empty list must still be an array apart from the children.
  EXPECT_NE(parents.object().get(), first.object().get());
}

TEST_F(NodeWalkTest, BusyStateAndRetainCountComeFromTheEntry) {
  // Both numbers are set on the fixture's entry before any node exists; the route {0, 0, 1} then
  // leads to the node for that entry.
  kzr::iokit::SetBusyState(registry().gfx, 3);
  kzr::iokit::SetRetainCount(registry().gfx, 17);
  Host host;
  ObjectRef gfx = Descend(host, ModuleNode(host, "ServiceRoot"), {0, 0, 1});
  ASSERT_TRUE(gfx);
  EXPECT_EQ(IntegerProperty(host, gfx, "Busy"), 3);
  EXPECT_EQ(IntegerProperty(host, gfx, "RetainCount"), 17);
}

}  // namespace
}  // namespace registry_test
