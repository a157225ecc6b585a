// Matching services by class: the class or any superclass, over the entries attached in the
// IOService plane, in registry order, each once; the matching dictionary consumed on every path.
#include <string>
#include <vector>

#include "iokit_books.h"
#include "iokit_sample_registry.h"

namespace kzr::iokit::testing {
namespace {

using Names = std::vector<std::string>;

// Matching runs a whole lookup, from class name to dictionary to iterator to names, and the tests
// compare the resulting lists, so order and repeats count as well as membership. The sample
// registry is a member built for each test, so classes and links that a test adds start from the
// same state.
class MatchingTest : public IOKitTest {
 protected:
  // The default names of the services that match the class; {"error"} when the call fails.
  static Names Matching(const char* className) {
    OwnedHandle iterator;
    // The dictionary from IOServiceMatching is passed on without being kept: the lookup takes over
    // its reference even when it fails, so releasing it here would be one release too many.
    if (iterator.Kept(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(className),
                                                   iterator.out())) != KERN_SUCCESS) {
      return {"error"};
    }
    Names names;
    while (io_object_t service = IOIteratorNext(iterator.get())) {
      io_name_t name = {};
      IORegistryEntryGetNameInPlane(service, "IOService", name);
      names.emplace_back(name);
      IOObjectRelease(service);
    }
    return names;
  }

  SampleRegistry sample;
};

TEST_F(MatchingTest, MatchesTheClassOrASuperclassInRegistryOrder) {
  // The order is depth first: GFX0 is followed by its two accelerators before its sibling XHC1.
  // IntelAccelerator also hangs below XHC1 but is listed once, at its first place. Neither Root
  // nor "chosen", which is in IODeviceTree, appears even for IORegistryEntry.
  const struct {
    const char* className;
    Names names;
  } cases[] = {
      {"IOAccelerator", {"AMDRadeonAccelerator", "IntelAccelerator"}},
      {"IntelAccelerator", {"IntelAccelerator"}},
      {"IOPCIBridge", {"PCI0"}},
      {"IOPCIDevice", {"GFX0", "XHC1"}},
      {"IOService",
       {"AppleACPIPlatformExpert", "PCI0", "GFX0", "AMDRadeonAccelerator", "IntelAccelerator", "XHC1"}},
      {"IORegistryEntry",
       {"AppleACPIPlatformExpert", "PCI0", "GFX0", "AMDRadeonAccelerator", "IntelAccelerator", "XHC1"}},
      {"IOBlockStorageDriver", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Matching(c.className), c.names) << c.className;
}

// A reset iterator gives its services again from the first; resetting one that is released or
// no iterator is reported, and changes nothing.
TEST_F(MatchingTest, AResetIteratorStartsAgainFromTheFirstService) {
  OwnedHandle iterator;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOAccelerator"), iterator.out()),
            KERN_SUCCESS);
  OwnedHandle first(IOIteratorNext(iterator.get()));
  OwnedHandle second(IOIteratorNext(iterator.get()));
  EXPECT_EQ(IOIteratorNext(iterator.get()), IO_OBJECT_NULL);
  IOIteratorReset(iterator.get());
  OwnedHandle again(IOIteratorNext(iterator.get()));
  EXPECT_EQ(EntryOfHandle(again.get()), EntryOfHandle(first.get()));
  // The iterator has given one service since its reset. Resetting an entry handle and a released
  // iterator leaves one report each and does not move it, so the next step below gives the second
  // service.
  IOIteratorReset(first.get());
  io_iterator_t released = IO_OBJECT_NULL;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOAccelerator"), &released),
            KERN_SUCCESS);
  IOObjectRelease(released);
  IOIteratorReset(released);
  EXPECT_THAT(TakeMisuseReports(), ::testing::ElementsAre(::testing::HasSubstr("is a registry entry, not an iterator"),
                                                          ::testing::HasSubstr("was released already")));
  OwnedHandle next(IOIteratorNext(iterator.get()));
  EXPECT_EQ(EntryOfHandle(next.get()), EntryOfHandle(second.get()));
}

TEST_F(MatchingTest, ClassChainsOfSnapshotsDeclareSuperclasses) {
  EntryRef disk = AddEntry("", "disk0");
  // The chain runs from the entry's own class up, so "IOBlockStorageDriver" finds disk0 through
  // its second name, and IOObjectGetClass below gives the first.
  SetClassChain(disk, {"IOAHCIBlockStorageDriver", "IOBlockStorageDriver", "IOService", "IORegistryEntry"});
  AttachChild(sample.xhc, disk, "IOService");
  EXPECT_EQ(Matching("IOBlockStorageDriver"), Names{"disk0"});
  EXPECT_EQ(Matching("IOAHCIBlockStorageDriver"), Names{"disk0"});
  OwnedHandle handle(NewEntryHandle(disk));
  io_name_t className = {};
  ASSERT_EQ(IOObjectGetClass(handle.get(), className), KERN_SUCCESS);
  EXPECT_STREQ(className, "IOAHCIBlockStorageDriver");
}

TEST_F(MatchingTest, ADeclarationThatWouldLoopIsRefused) {
  EXPECT_FALSE(DeclareClass("IOService", "IntelAccelerator"));
  EXPECT_FALSE(DeclareClass("IOAccelerator", "IOAccelerator"));
  // A class declared again gets the new superclass in place of the old one: IntelAccelerator stops
  // matching IOAccelerator and turns up among the IOPCIDevice entries, between GFX0, its parent,
  // and XHC1.
  EXPECT_TRUE(DeclareClass("IntelAccelerator", "IOPCIDevice"));
  EXPECT_EQ(Matching("IOAccelerator"), Names{"AMDRadeonAccelerator"});
  EXPECT_EQ(Matching("IOPCIDevice"), (Names{"GFX0", "IntelAccelerator", "XHC1"}));
}

TEST_F(MatchingTest, AnEmptyClassNameMatchesNothingNotEvenEntriesWithoutAClass) {
  EntryRef nameless = AddEntry(nullptr, "nameless");
  // The entry is attached so that its missing class is what keeps it out; comparing an empty name
  // with an empty class would match it.
  AttachChild(sample.root, nameless, "IOService");
  EXPECT_EQ(Matching(""), Names{});
  EXPECT_FALSE(DeclareClass("", "IOService"));
  EXPECT_FALSE(DeclareClass(nullptr, "IOService"));
}

TEST_F(MatchingTest, ANameNoServiceHasGivesAValidEmptyIterator) {
  OwnedHandle iterator;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("NoSuchClass"), iterator.out()),
            KERN_SUCCESS);
  // No match is still success, and the iterator is a real handle that has to be released, here by
  // OwnedHandle.
  EXPECT_NE(iterator.get(), IO_OBJECT_NULL);
  EXPECT_EQ(IOIteratorNext(iterator.get()), IO_OBJECT_NULL);
}

TEST_F(MatchingTest, TheDictionaryIsConsumedOnEveryPath) {
  io_iterator_t iterator = IO_OBJECT_NULL;
  EXPECT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOService"), nullptr),
            kIOReturnBadArgument);
  EXPECT_EQ(IOServiceGetMatchingServices(0x4242, IOServiceMatching("IOService"), &iterator), kIOReturnBadArgument);
  // This dictionary lacks the IOProviderClass key, so the lookup has no class to search for; it is
  // not released here, because the failing call consumes it too.
  CFMutableDictionaryRef withoutClass =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  EXPECT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, withoutClass, &iterator), kIOReturnBadArgument);
  EXPECT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, nullptr, &iterator), kIOReturnBadArgument);
  EXPECT_EQ(iterator, 0xA5A5A5A5u) << "the poison, no handle";
}

TEST_F(MatchingTest, MatchingDictionaryNamesTheProviderClass) {
  OwnedCF<CFMutableDictionaryRef> matching(IOServiceMatching("IOMedia"));
  ASSERT_NE(matching, nullptr);
  CFTypeRef className = CFDictionaryGetValue(matching.get(), CFSTR("IOProviderClass"));
  ASSERT_NE(className, nullptr);
  EXPECT_TRUE(CFEqual(className, CFSTR("IOMedia")));
  EXPECT_EQ(IOServiceMatching(nullptr), nullptr);
}

TEST_F(MatchingTest, EntriesReachedOnlyThroughLinksAddedLaterAreFound) {
  EntryRef late = AddEntry("IntelAccelerator", "Late");
  EntryRef holder = AddEntry("IOService", "Holder");
  AttachChild(holder, late, "IOService");
  // Late has a parent, but Holder is not below the root yet, so the walk reaches neither. Once
  // Holder is attached, as the root's last child, Late comes last.
  EXPECT_EQ(Matching("IOAccelerator"), (Names{"AMDRadeonAccelerator", "IntelAccelerator"}));
  AttachChild(sample.root, holder, "IOService");
  EXPECT_EQ(Matching("IOAccelerator"), (Names{"AMDRadeonAccelerator", "IntelAccelerator", "Late"}));
}

}  // namespace
}  // namespace kzr::iokit::testing
