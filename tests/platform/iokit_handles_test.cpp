// Handle books: numbers never reused, references moved by retain and release, and misuse (double
// release, use after release, garbage and wrong-kind handles) reported, never crashed on; handles
// from before a reset fail but still release.
#include <set>
#include <string>
#include <vector>

#include "iokit_books.h"

namespace kzr::iokit::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Each test gets its own disk entry, added by the member's initializer after the IOKitTest base is
// built and before the test body. The entry is not attached to any plane: these tests need
// something a handle can name, not a place in the tree, and even a child iterator can be opened on
// it.
class HandlesTest : public IOKitTest {
 protected:
  EntryRef disk = AddEntry("IOBlockStorageDriver", "disk0");
};

TEST_F(HandlesTest, EachHandleIsReleasedOnceAndItsNumberNeverComesBack) {
  size_t open = OpenHandleCount();
  std::set<io_object_t> seen;
  for (int round = 0; round < 100; ++round) {
    io_object_t handle = IORegistryGetRootEntry(kIOMasterPortDefault);
    ASSERT_NE(handle, IO_OBJECT_NULL);
    // insert(...).second is false for a number already in the set. With one handle open at a time,
    // a table that reused freed numbers would show it in the second round.
    EXPECT_TRUE(seen.insert(handle).second) << "handle 0x" << std::hex << handle << " came back";
    EXPECT_EQ(OpenHandleCount(), open + 1);
    EXPECT_EQ(IOObjectRelease(handle), KERN_SUCCESS);
  }
  EXPECT_EQ(OpenHandleCount(), open);
}

TEST_F(HandlesTest, DoubleReleaseIsReportedNotCrashed) {
  io_object_t handle = NewEntryHandle(disk);
  ASSERT_EQ(IOObjectRelease(handle), KERN_SUCCESS);
  EXPECT_EQ(IOObjectRelease(handle), kIOReturnBadArgument);
  EXPECT_THAT(TakeMisuseReports(), ElementsAre(HasSubstr("IOObjectRelease")));
}

TEST_F(HandlesTest, UseAfterReleaseIsReportedAndFails) {
  io_object_t handle = NewEntryHandle(disk);
  IOObjectRelease(handle);
  io_name_t name = {};
  io_string_t path = {};
  io_iterator_t iterator = IO_OBJECT_NULL;
  EXPECT_EQ(IORegistryEntryGetNameInPlane(handle, "IOService", name), kIOReturnBadArgument);
  EXPECT_EQ(IORegistryEntryGetPath(handle, "IOService", path), kIOReturnBadArgument);
  EXPECT_EQ(IORegistryEntryGetChildIterator(handle, "IOService", &iterator), kIOReturnBadArgument);
  // There is no status to return here, so 0 stands for failure; the call still leaves a report,
  // the fourth of the four expected below.
  EXPECT_EQ(IOObjectGetRetainCount(handle), 0u);
  // The buffers started as zeros, so 0xA5 shows that the failing calls overwrote them.
  EXPECT_EQ(name[0], '\xA5') << "the poison";
  EXPECT_EQ(iterator, 0xA5A5A5A5u) << "the poison, no handle";
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 4u);
  EXPECT_THAT(reports[0], HasSubstr("IORegistryEntryGetNameInPlane"));
  EXPECT_THAT(reports[0], HasSubstr("released"));
}

TEST_F(HandlesTest, GarbageHandlesAreReportedAsNeverHandedOut) {
  for (io_object_t garbage : {io_object_t(5), io_object_t(0x7fffffff), io_object_t(0xffffffff)}) {
    io_name_t className = {};
    EXPECT_EQ(IOObjectGetClass(garbage, className), kIOReturnBadArgument);
    EXPECT_EQ(IOIteratorNext(garbage), IO_OBJECT_NULL);
    EXPECT_EQ(IOObjectRelease(garbage), kIOReturnBadArgument);
    // Taking the reports also empties the list, so each of the three rounds finds 3 and not 3, 6,
    // 9.
    std::vector<std::string> reports = TakeMisuseReports();
    ASSERT_EQ(reports.size(), 3u);
    for (const std::string& report : reports) EXPECT_THAT(report, HasSubstr("never handed out"));
  }
}

TEST_F(HandlesTest, TheNullHandleFailsQuietly) {
  io_name_t name = {};
  uint32_t busy = 0;
  EXPECT_EQ(IOObjectRelease(IO_OBJECT_NULL), kIOReturnBadArgument);
  EXPECT_EQ(IORegistryEntryGetNameInPlane(IO_OBJECT_NULL, "IOService", name), kIOReturnBadArgument);
  EXPECT_EQ(IOServiceGetBusyState(IO_OBJECT_NULL, &busy), kIOReturnBadArgument);
  EXPECT_EQ(IOIteratorNext(IO_OBJECT_NULL), IO_OBJECT_NULL);
  // This call returns nothing, so the misuse count below is its one check: null is an error but no
  // misuse.
  IOIteratorReset(IO_OBJECT_NULL);
  EXPECT_EQ(MisuseCount(), 0u);
}

TEST_F(HandlesTest, AHandleOfTheWrongKindIsReported) {
  OwnedHandle entry(NewEntryHandle(disk));
  OwnedHandle iterator;
  ASSERT_EQ(IORegistryEntryGetChildIterator(entry.get(), "IOService", iterator.out()), KERN_SUCCESS);
  io_name_t name = {};
  // Both handles are live, so what fails is the kind alone; the reports below come in the order of
  // these two calls.
  EXPECT_EQ(IOIteratorNext(entry.get()), IO_OBJECT_NULL);
  EXPECT_EQ(IORegistryEntryGetNameInPlane(iterator.get(), "IOService", name), kIOReturnBadArgument);
  EXPECT_THAT(TakeMisuseReports(), ElementsAre(HasSubstr("is a registry entry, not an iterator"),
                                               HasSubstr("is an iterator, not a registry entry")));
}

TEST_F(HandlesTest, RetainAsksForOneMoreRelease) {
  io_object_t handle = NewEntryHandle(disk);
  // The count is of handles, not references: a retain and one release leave it at open, and the
  // second release brings it to open - 1.
  size_t open = OpenHandleCount();
  ASSERT_EQ(IOObjectRetain(handle), KERN_SUCCESS);
  EXPECT_EQ(IOObjectRelease(handle), KERN_SUCCESS);
  EXPECT_EQ(OpenHandleCount(), open);
  EXPECT_EQ(IOObjectRelease(handle), KERN_SUCCESS);
  EXPECT_EQ(OpenHandleCount(), open - 1);
}

TEST_F(HandlesTest, HandlesFromBeforeAResetFailButStillRelease) {
  io_object_t entry = NewEntryHandle(disk);
  io_iterator_t iterator = IO_OBJECT_NULL;
  ASSERT_EQ(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOService"), &iterator),
            KERN_SUCCESS);
  ResetRegistry();
  // A new entry of the same class follows the reset, so a stale handle that found its entry by
  // position would name "other" here instead of failing.
  AddEntry("IOBlockStorageDriver", "other");
  io_name_t name = {};
  EXPECT_EQ(IORegistryEntryGetNameInPlane(entry, nullptr, name), kIOReturnBadArgument);
  EXPECT_EQ(IOIteratorNext(iterator), IO_OBJECT_NULL);
  EXPECT_FALSE(EntryOfHandle(entry).IsValid());
  EXPECT_EQ(IOObjectRelease(entry), KERN_SUCCESS);
  EXPECT_EQ(IOObjectRelease(iterator), KERN_SUCCESS);
  EXPECT_EQ(MisuseCount(), 0u);
}

TEST_F(HandlesTest, RootEntryNeedsTheDefaultPort) {
  EXPECT_EQ(IORegistryGetRootEntry(0x1234), IO_OBJECT_NULL);
  OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
  // Entries are compared, not handles, because each call hands out a new number.
  EXPECT_EQ(EntryOfHandle(root.get()), RootEntry());
}

}  // namespace
}  // namespace kzr::iokit::testing
