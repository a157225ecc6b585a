// Children and parents per plane through iterators: their order, an entry with two parents, empty
// iterators for entries outside a plane, errors for null and unknown planes, a new handle per step
// and starting again with IOIteratorReset.
#include <string>
#include <vector>

#include "iokit_books.h"
#include "iokit_sample_registry.h"

namespace kzr::iokit::testing {
namespace {

using LinkIterator = kern_return_t (*)(io_registry_entry_t, const io_name_t, io_iterator_t*);

// Linked opens an iterator for one entry and plane and hands it to Drain, which turns what is left
// of it into names that the tests compare as lists. The sample registry is a member built anew for
// each test, so links attached in one do not show in another.
class LinksTest : public IOKitTest {
 protected:
  // The default names of what the iterator gives until its end, releasing every entry.
  static std::vector<std::string> Drain(io_iterator_t iterator) {
    std::vector<std::string> names;
    // The loop stops at IO_OBJECT_NULL, which is 0. A bad iterator gives the same value, so Drain
    // cannot tell failure from the end; Linked checks the status of the opening call first.
    while (io_object_t entry = IOIteratorNext(iterator)) {
      io_name_t name = {};
      // With a null plane the default name comes back, so an entry listed through IODeviceTree
      // shows as "PCI0" and not by that plane's own name, "pci".
      EXPECT_EQ(IORegistryEntryGetNameInPlane(entry, nullptr, name), KERN_SUCCESS);
      names.emplace_back(name);
      IOObjectRelease(entry);
    }
    return names;
  }

  // The names of the entry's children (or parents) in the plane; {"error"} when the call fails.
  static std::vector<std::string> Linked(LinkIterator open, EntryRef entry, const char* plane) {
    OwnedHandle handle(NewEntryHandle(entry));
    OwnedHandle iterator;
    if (iterator.Kept(open(handle.get(), plane, iterator.out())) != KERN_SUCCESS) return {"error"};
    return Drain(iterator.get());
  }

  SampleRegistry sample;
};

using Names = std::vector<std::string>;

TEST_F(LinksTest, ChildrenAndParentsComeInTheOrderOfAttachingPerPlane) {
  // The rows show that links belong to a plane: GFX0 has two children in IOService and none in
  // IODeviceTree, and PCI0 hangs directly below Root in IODeviceTree but below the platform expert
  // in IOService. IntelAccelerator has two parents, GFX0 first.
  const struct {
    LinkIterator open;
    EntryRef entry;
    const char* plane;
    Names names;
  } cases[] = {
      {IORegistryEntryGetChildIterator, sample.root, "IOService", {"AppleACPIPlatformExpert"}},
      {IORegistryEntryGetChildIterator, sample.root, "IODeviceTree", {"PCI0", "chosen"}},
      {IORegistryEntryGetChildIterator, sample.pci, "IOService", {"GFX0", "XHC1"}},
      {IORegistryEntryGetChildIterator, sample.gfx, "IOService", {"AMDRadeonAccelerator", "IntelAccelerator"}},
      {IORegistryEntryGetChildIterator, sample.gfx, "IODeviceTree", {}},
      {IORegistryEntryGetParentIterator, sample.intel, "IOService", {"GFX0", "XHC1"}},
      {IORegistryEntryGetParentIterator, sample.pci, "IODeviceTree", {"Root"}},
      {IORegistryEntryGetParentIterator, sample.root, "IOService", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Linked(c.open, c.entry, c.plane), c.names);
}

TEST_F(LinksTest, AnEntryOutsideAPlaneHasEmptyIteratorsThere) {
  for (LinkIterator open : {IORegistryEntryGetChildIterator, IORegistryEntryGetParentIterator}) {
    EXPECT_EQ(Linked(open, sample.radeon, "IODeviceTree"), Names{});
    EXPECT_EQ(Linked(open, sample.orphan, "IOService"), Names{});
    EXPECT_EQ(Linked(open, sample.gfx, "IOUSB"), Names{});
  }
}

TEST_F(LinksTest, NullEmptyAndUnknownPlanesGiveNoIterator) {
  OwnedHandle entry(NewEntryHandle(sample.pci));
  for (LinkIterator open : {IORegistryEntryGetChildIterator, IORegistryEntryGetParentIterator}) {
    // The cast gives the list one element type: with a bare nullptr beside string literals, the
    // type of the braced list could not be deduced.
    for (const char* plane : {static_cast<const char*>(nullptr), "", "NoSuchPlane"}) {
      io_iterator_t iterator = IO_OBJECT_NULL;
      EXPECT_EQ(open(entry.get(), plane, &iterator), kIOReturnBadArgument);
      EXPECT_EQ(iterator, 0xA5A5A5A5u) << "the poison, no handle";
    }
    EXPECT_EQ(open(entry.get(), "IOService", nullptr), kIOReturnBadArgument);
  }
}

TEST_F(LinksTest, EveryStepHandsOutANewHandleThatIsReleasedOnItsOwn) {
  OwnedHandle pci(NewEntryHandle(sample.pci));
  OwnedHandle iterator;
  ASSERT_EQ(IORegistryEntryGetChildIterator(pci.get(), "IOService", iterator.out()), KERN_SUCCESS);
  OwnedHandle first(IOIteratorNext(iterator.get()));
  // GFX0 is taken, the iterator rewound while that handle is held, and GFX0 taken again under
  // another number. The position is then past GFX0, so draining gives XHC1 alone.
  IOIteratorReset(iterator.get());
  OwnedHandle again(IOIteratorNext(iterator.get()));
  EXPECT_NE(first.get(), again.get());
  EXPECT_EQ(EntryOfHandle(first.get()), sample.gfx);
  EXPECT_EQ(EntryOfHandle(again.get()), sample.gfx);
  EXPECT_EQ(Drain(iterator.get()), Names{"XHC1"});
  EXPECT_EQ(IOIteratorNext(iterator.get()), IO_OBJECT_NULL);
}

TEST_F(LinksTest, ResetStartsAgainAfterTheEnd) {
  OwnedHandle pci(NewEntryHandle(sample.pci));
  OwnedHandle iterator;
  ASSERT_EQ(IORegistryEntryGetChildIterator(pci.get(), "IOService", iterator.out()), KERN_SUCCESS);
  EXPECT_EQ(Drain(iterator.get()), (Names{"GFX0", "XHC1"}));
  IOIteratorReset(iterator.get());
  EXPECT_EQ(Drain(iterator.get()), (Names{"GFX0", "XHC1"}));
}

TEST_F(LinksTest, RepeatedAndLoopingLinksAreIgnored) {
  AttachChild(sample.pci, sample.gfx, "IOService");
  AttachChild(sample.gfx, sample.gfx, "IOService");
  // The root is already above GFX0 by way of PCI0, so this link would close a loop. The lines
  // before it repeat a link and attach an entry to itself; those after it name no plane.
  AttachChild(sample.gfx, sample.root, "IOService");
  AttachChild(sample.gfx, sample.xhc, "");
  AttachChild(sample.gfx, sample.xhc, nullptr);
  EXPECT_EQ(Linked(IORegistryEntryGetChildIterator, sample.pci, "IOService"), (Names{"GFX0", "XHC1"}));
  EXPECT_EQ(Linked(IORegistryEntryGetParentIterator, sample.root, "IOService"), Names{});
  EXPECT_EQ(Linked(IORegistryEntryGetChildIterator, sample.gfx, "IOService"),
            (Names{"AMDRadeonAccelerator", "IntelAccelerator"}));
}

TEST_F(LinksTest, ALoopThroughFirstParentsIsNotAttached) {
  EntryRef a = AddEntry("IOService", "a");
  EntryRef b = AddEntry("IOService", "b");
  AttachChild(a, b, "IOService");
  AttachChild(b, a, "IOService");
  // b's first parent is a, and the climb from there does not reach the root, so the call has to
  // end with kIOReturnNotAttached and not circle between the two.
  OwnedHandle handle(NewEntryHandle(b));
  io_string_t path = {};
  EXPECT_EQ(IORegistryEntryGetPath(handle.get(), "IOService", path), kIOReturnNotAttached);
}

}  // namespace
}  // namespace kzr::iokit::testing
