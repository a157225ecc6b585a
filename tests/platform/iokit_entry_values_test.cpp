// What an entry reports besides names and links: its kernel retain count, busy state, class name,
// entry ID and the copies of its properties that IORegistryEntryCreateCFProperties hands out.
#include <string>

#include "iokit_books.h"

namespace kzr::iokit::testing {
namespace {

class EntryValuesTest : public IOKitTest {
 protected:
  // Returns a new number that the caller owns.
  static CFNumberRef NewNumber(int value) { return CFNumberCreate(nullptr, kCFNumberIntType, &value); }

  EntryRef disk = AddEntry("IOBlockStorageDriver", "disk0");
};

TEST_F(EntryValuesTest, RetainCountIsTheRegistrysOne) {
  OwnedHandle handle(NewEntryHandle(disk));
  EXPECT_EQ(IOObjectGetRetainCount(handle.get()), 1u);
  SetRetainCount(disk, 7);
  EXPECT_EQ(IOObjectGetRetainCount(handle.get()), 7u);
  // A second handle to the same entry also reports 7: the count belongs to the entry, not to the
  // handle it is read through.
  OwnedHandle second(NewEntryHandle(disk));
  EXPECT_EQ(IOObjectGetRetainCount(second.get()), 7u);
}

TEST_F(EntryValuesTest, IteratorsReportTheReferencesOnTheirHandle) {
  OwnedHandle iterator;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOService"), iterator.out()),
            KERN_SUCCESS);
  EXPECT_EQ(IOObjectGetRetainCount(iterator.get()), 1u);
  // Unlike an entry, an iterator counts the references on its handle. This retain makes them 2 and
  // the release below takes one back, which leaves the last to the owner.
  ASSERT_EQ(IOObjectRetain(iterator.get()), KERN_SUCCESS);
  EXPECT_EQ(IOObjectGetRetainCount(iterator.get()), 2u);
  EXPECT_EQ(IOObjectRelease(iterator.get()), KERN_SUCCESS);
  io_name_t className = {};
  ASSERT_EQ(IOObjectGetClass(iterator.get(), className), KERN_SUCCESS);
  EXPECT_STREQ(className, "IOUserIterator");
}

TEST_F(EntryValuesTest, BusyStateIsTheRegistrysOne) {
  OwnedHandle handle(NewEntryHandle(disk));
  // Preset to 99 so that the 0 expected below must have been written by the call.
  uint32_t busy = 99;
  ASSERT_EQ(IOServiceGetBusyState(handle.get(), &busy), KERN_SUCCESS);
  EXPECT_EQ(busy, 0u);
  SetBusyState(disk, 3);
  ASSERT_EQ(IOServiceGetBusyState(handle.get(), &busy), KERN_SUCCESS);
  EXPECT_EQ(busy, 3u);
  EXPECT_EQ(IOServiceGetBusyState(handle.get(), nullptr), kIOReturnBadArgument);
}

TEST_F(EntryValuesTest, PropertiesComeAsANewCopyEachCall) {
  OwnedCF<CFNumberRef> blockSize(NewNumber(512));
  SetProperty(disk, CFSTR("BlockSize"), blockSize.get());
  OwnedHandle handle(NewEntryHandle(disk));
  OwnedCF<CFMutableDictionaryRef> first(PropertiesOf(handle.get()));
  OwnedCF<CFMutableDictionaryRef> second(PropertiesOf(handle.get()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first.get(), second.get());
  // A count of 1 means the caller holds the sole reference, so the owner's single release frees
  // the copy.
  EXPECT_EQ(CFGetRetainCount(first.get()), 1);
  EXPECT_TRUE(CFEqual(first.get(), second.get()));
  // Changes the first copy only. The third reading must still have the single key BlockSize; a
  // count of 2 would mean that callers can write into the entry.
  CFDictionarySetValue(first.get(), CFSTR("Changed"), kCFBooleanTrue);
  OwnedCF<CFMutableDictionaryRef> third(PropertiesOf(handle.get()));
  EXPECT_EQ(CFDictionaryGetCount(third.get()), 1);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(third.get(), CFSTR("BlockSize")), blockSize.get()));
}

TEST_F(EntryValuesTest, SetPropertiesReplacesAllAndAnEntryWithoutAnyGivesAnEmptyDictionary) {
  OwnedHandle handle(NewEntryHandle(disk));
  OwnedCF<CFMutableDictionaryRef> none(PropertiesOf(handle.get()));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(none.get()), 0);
  OwnedCF<CFNumberRef> one(NewNumber(1));
  // Set first so that the count of 1 below shows that it was dropped: merging would give 2, Old
  // and New.
  SetProperty(disk, CFSTR("Old"), one.get());
  OwnedCF<CFMutableDictionaryRef> given(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  CFDictionarySetValue(given.get(), CFSTR("New"), one.get());
  SetProperties(disk, given.get());
  // Added after the entry was given the dictionary. Had the entry kept the caller's object instead
  // of a copy, the count below would be 2.
  CFDictionarySetValue(given.get(), CFSTR("AfterwardsInTheCallersCopy"), one.get());
  OwnedCF<CFMutableDictionaryRef> properties(PropertiesOf(handle.get()));
  EXPECT_EQ(CFDictionaryGetCount(properties.get()), 1);
  EXPECT_NE(CFDictionaryGetValue(properties.get(), CFSTR("New")), nullptr);
}

TEST_F(EntryValuesTest, BadArgumentsGiveNoProperties) {
  OwnedHandle handle(NewEntryHandle(disk));
  const size_t live = kzr::cf::LiveObjectCount();
  EXPECT_EQ(IORegistryEntryCreateCFProperties(handle.get(), nullptr, nullptr, 0), kIOReturnBadArgument);
  // A plain variable, not an owner: the failed call leaves the poison here, and an owner would
  // pass it to CFRelease.
  CFMutableDictionaryRef properties = nullptr;
  EXPECT_EQ(IORegistryEntryCreateCFProperties(IO_OBJECT_NULL, &properties, nullptr, 0), kIOReturnBadArgument);
  EXPECT_FALSE(kzr::cf::IsLiveObject(properties)) << "the poison, no dictionary";
  EXPECT_EQ(kzr::cf::LiveObjectCount(), live);
}

TEST_F(EntryValuesTest, EntryIdsAreAssignedAboveEveryIdInUseAndFound) {
  EntryRef given = AddEntry("IOService", "given", 0x100000500ULL);
  EntryRef early = AddEntry("IOService", "early", 0x100000200ULL);
  // The highest ID in use is 0x100000500, so this entry gets 0x100000501, although the one added
  // just before it has a lower ID.
  EntryRef assigned = AddEntry("IOService", "assigned");
  // A duplicate ID is accepted, but the lookup keeps finding `early`, which had it first.
  EntryRef twice = AddEntry("IOService", "twice", 0x100000200ULL);
  EXPECT_EQ(EntryId(assigned), 0x100000501ULL);
  EXPECT_EQ(FindEntry(0x100000500ULL), given);
  EXPECT_EQ(FindEntry(0x100000200ULL), early);
  EXPECT_EQ(FindEntry(EntryId(RootEntry())), RootEntry());
  EXPECT_EQ(FindEntry(EntryId(disk)), disk);
  EXPECT_NE(FindEntry(0x100000200ULL), twice);
  EXPECT_FALSE(FindEntry(0x42).IsValid());
  // The root, the fixture's disk and the four entries added here, the duplicate included.
  EXPECT_EQ(EntryCount(), 6u);
}

TEST_F(EntryValuesTest, RefsFromBeforeAResetAreIgnored) {
  EntryRef stale = disk;
  ResetRegistry();
  // The first entry added after this reset, as `disk` was after the one before. A stale ref
  // resolved by position alone would reach it, and its retain count would read 9 instead of 1.
  EntryRef fresh = AddEntry("IOMedia", "fresh");
  SetRetainCount(stale, 9);
  AttachChild(RootEntry(), stale, "IOService");
  EXPECT_EQ(EntryId(stale), 0u);
  EXPECT_EQ(NewEntryHandle(stale), IO_OBJECT_NULL);
  OwnedHandle handle(NewEntryHandle(fresh));
  EXPECT_EQ(IOObjectGetRetainCount(handle.get()), 1u);
  EXPECT_EQ(EntryCount(), 2u);
}

}  // namespace
}  // namespace kzr::iokit::testing
