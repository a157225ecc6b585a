// Call faults: a countdown per I/O Kit function (and one for any call) makes its nth call from now
// fail with the call's error result, for every function of the header; call counts; and a sweep
// that runs a careful client over the registry failing its nth call for n = 1, 2, ... until nothing
// was injected, with the books balanced after every run.
#include <functional>
#include <string>
#include <vector>

#include "iokit_books.h"

namespace kzr::iokit::testing {
namespace {

class FaultsTest : public IOKitTest {
 protected:
  FaultsTest() {
    // The members exist by now, as they are initialized before this body runs. The links form
    // root, disk, media, which gives the path call a way to the root and the iterators something
    // to return.
    AttachChild(RootEntry(), disk, "IOService");
    AttachChild(disk, media, "IOService");
    SetLocationInPlane(media, "IOService", "1");
    // Both classes must answer to IOService, which ReadEverything asks for: its service loop is
    // where it calls IORegistryEntryGetParentIterator.
    DeclareClass("IOMedia", "IOService");
    DeclareClass("IOBlockStorageDriver", "IOService");
    SetProperty(disk, CFSTR("Statistics"), CFSTR("none"));
  }

  // An iterator over the root's children that the caller owns (0 when the call fails).
  static io_iterator_t RootChildren() {
    // The root handle is released on return, while the iterator is a handle of its own that stays
    // open for the caller.
    OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
    io_iterator_t iterator = IO_OBJECT_NULL;
    IORegistryEntryGetChildIterator(root.get(), "IOService", &iterator);
    return iterator;
  }

  struct CallCase {
    const char* function;
    // It must call the named function exactly once per run, because the tests count runs as calls.
    // Calls of other functions around it do no harm.
    std::function<bool()> succeeds;  // makes one call of `function`; whether it gave a success
  };
  // The order of the rows matters to ArmingAgainReplacesAndBelowOneDisarms, which picks one by its
  // index.
  std::vector<CallCase> EveryCall() const;

  EntryRef disk = AddEntry("IOBlockStorageDriver", "disk0");
  EntryRef media = AddEntry("IOMedia", "media");
};

std::vector<FaultsTest::CallCase> FaultsTest::EveryCall() const {
  // A local copy, so that the closures capture the ref by value and not the fixture.
  EntryRef entry = media;
  // Wraps a call so that every run gets a new handle and releases it afterwards. That release
  // counts as a call of IOObjectRelease, which is why the row for IOObjectRelease makes its own
  // handle instead: wrapped, it would release twice.
  auto withEntry = [entry](auto call) {
    return [entry, call] {
      OwnedHandle handle(NewEntryHandle(entry));
      return call(handle.get());
    };
  };
  return {
      {"IOObjectRelease", [entry] { return IOObjectRelease(NewEntryHandle(entry)) == KERN_SUCCESS; }},
      {"IOObjectRetain", withEntry([](io_object_t h) {
         // A failed retain adds no reference, so releasing after it would take the one that the
         // owner in withEntry still has to give up.
         bool retained = IOObjectRetain(h) == KERN_SUCCESS;
         if (retained) IOObjectRelease(h);
         return retained;
       })},
      {"IOObjectGetClass", withEntry([](io_object_t h) {
         io_name_t name = {};
         return IOObjectGetClass(h, name) == KERN_SUCCESS;
       })},
      {"IOObjectGetRetainCount", withEntry([](io_object_t h) { return IOObjectGetRetainCount(h) != 0; })},
      {"IOIteratorNext", [] {
         // The call has no result code, and an injected failure looks like the end. The root has
         // `disk` as a child, so null on the first step can stand for the fault.
         OwnedHandle iterator(RootChildren());
         OwnedHandle next(IOIteratorNext(iterator.get()));
         return next.get() != IO_OBJECT_NULL;
       }},
      {"IOIteratorReset", [] {
         OwnedHandle iterator(RootChildren());
         // Uses up the root's one child. IOIteratorReset returns nothing, so its success shows in
         // the next step: with the reset it gives `disk` again, without it the iterator is at its
         // end.
         OwnedHandle first(IOIteratorNext(iterator.get()));
         IOIteratorReset(iterator.get());
         OwnedHandle again(IOIteratorNext(iterator.get()));
         return again.get() != IO_OBJECT_NULL;
       }},
      {"IOServiceMatching", [] {
         // Owned here because the dictionary is not passed on to a call that would consume it.
         OwnedCF<CFMutableDictionaryRef> matching(IOServiceMatching("IOMedia"));
         return matching != nullptr;
       }},
      {"IOServiceGetMatchingServices", [] {
         OwnedHandle iterator;
         return IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOMedia"), iterator.out()) ==
                KERN_SUCCESS;
       }},
      {"IOServiceGetBusyState", withEntry([](io_object_t h) {
         uint32_t busy = 0;
         return IOServiceGetBusyState(h, &busy) == KERN_SUCCESS;
       })},
      {"IORegistryGetRootEntry", [] {
         OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
         return root.get() != IO_OBJECT_NULL;
       }},
      {"IORegistryEntryGetChildIterator", withEntry([](io_object_t h) {
         OwnedHandle iterator;
         return IORegistryEntryGetChildIterator(h, "IOService", iterator.out()) == KERN_SUCCESS;
       })},
      {"IORegistryEntryGetParentIterator", withEntry([](io_object_t h) {
         OwnedHandle iterator;
         return IORegistryEntryGetParentIterator(h, "IOService", iterator.out()) == KERN_SUCCESS;
       })},
      {"IORegistryEntryGetNameInPlane", withEntry([](io_object_t h) {
         io_name_t name = {};
         return IORegistryEntryGetNameInPlane(h, "IOService", name) == KERN_SUCCESS;
       })},
      {"IORegistryEntryGetPath", withEntry([](io_object_t h) {
         io_string_t path = {};
         return IORegistryEntryGetPath(h, "IOService", path) == KERN_SUCCESS;
       })},
      {"IORegistryEntryCopyPath", withEntry([](io_object_t h) {
         OwnedCF<CFStringRef> path(IORegistryEntryCopyPath(h, "IOService"));
         return path != nullptr;
       })},
      {"IORegistryEntryCreateCFProperties", withEntry([](io_object_t h) {
         CFMutableDictionaryRef properties = nullptr;
         bool read = IORegistryEntryCreateCFProperties(h, &properties, nullptr, 0) == KERN_SUCCESS;
         OwnedCF<CFMutableDictionaryRef> owned(read ? properties : nullptr);
         return read;
       })},
  };
}

TEST_F(FaultsTest, TheNthCallFromNowFailsAndOnlyThatOne) {
  for (const CallCase& c : EveryCall()) {
    SCOPED_TRACE(c.function);
    // Sets the injected fault count back to 0, which the first check below expects after the
    // previous row left it at 1.
    ClearFaults();
    // Taken as a base because earlier rows may have called the function already, as their owners
    // do with IOObjectRelease.
    int callsBefore = CallCount(c.function);
    // With 3 armed, runs one and two succeed, run three fails and run four succeeds again: one
    // fault in four calls.
    ASSERT_TRUE(FailCall(c.function, 3));
    EXPECT_TRUE(c.succeeds());
    EXPECT_TRUE(c.succeeds());
    EXPECT_EQ(InjectedFaultCount(), 0);
    EXPECT_FALSE(c.succeeds());
    EXPECT_EQ(InjectedFaultCount(), 1);
    EXPECT_TRUE(c.succeeds());
    EXPECT_EQ(InjectedFaultCount(), 1);
    EXPECT_EQ(CallCount(c.function), callsBefore + 4);
  }
}

TEST_F(FaultsTest, ArmingAgainReplacesAndBelowOneDisarms) {
  // Index 12 is the thirteenth row of EveryCall; the assertion below stops the test if the rows
  // are moved.
  const CallCase name = EveryCall()[12];
  ASSERT_STREQ(name.function, "IORegistryEntryGetNameInPlane");
  FailCall(name.function, 1);
  // Replaces the 1 by a 2, so the first run passes and the second fails. Had the 1 stayed armed,
  // the first run would have failed.
  FailCall(name.function, 2);
  EXPECT_TRUE(name.succeeds());
  EXPECT_FALSE(name.succeeds());
  FailCall(name.function, 1);
  // Disarms the countdown of 1 just set. The run after it succeeds and the fault count stays at 1
  // from before.
  FailCall(name.function, 0);
  EXPECT_TRUE(name.succeeds());
  EXPECT_EQ(InjectedFaultCount(), 1);
  ClearFaults();
  EXPECT_EQ(InjectedFaultCount(), 0);
}

TEST_F(FaultsTest, UnknownFunctionNamesAreRefused) {
  EXPECT_FALSE(FailCall("IOKitNoSuchCall", 1));
  EXPECT_FALSE(FailCall(nullptr, 1));
  EXPECT_EQ(CallCount("IOKitNoSuchCall"), -1);
  // A known function not called yet counts 0, which sets it apart from the -1 of an unknown name.
  EXPECT_EQ(CallCount("IOObjectRelease"), 0);
}

TEST_F(FaultsTest, AFailingReleaseStillReleasesAndAFailingMatchStillConsumes) {
  size_t open = OpenHandleCount();
  // Kept without an owner, which would release the handle a second time at the end of the scope.
  io_object_t handle = NewEntryHandle(disk);
  FailCall("IOObjectRelease", 1);
  EXPECT_NE(IOObjectRelease(handle), KERN_SUCCESS);
  // The count was taken before the handle was made, so equality means that it is gone despite the
  // error result. A caller must not repeat a failed release.
  EXPECT_EQ(OpenHandleCount(), open);
  FailCall("IOServiceGetMatchingServices", 1);
  io_iterator_t iterator = IO_OBJECT_NULL;
  // The dictionary has no owner, so one left alive by the failing call would show up in TearDown.
  EXPECT_NE(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOMedia"), &iterator),
            KERN_SUCCESS);
  EXPECT_EQ(iterator, IO_OBJECT_NULL);
}

// A careful client: reads everything of the entry and walks its children, releasing what it got.
void ReadTree(io_registry_entry_t entry) {
  io_name_t name = {};
  io_string_t path = {};
  uint32_t busy = 0;
  // The results of the plain reads are ignored because any of them may be the injected failure,
  // and the client has to carry on without losing a reference.
  IORegistryEntryGetNameInPlane(entry, "IOService", name);
  IOObjectGetClass(entry, name);
  IORegistryEntryGetPath(entry, "IOService", path);
  OwnedCF<CFStringRef> copied(IORegistryEntryCopyPath(entry, "IOService"));
  IOObjectGetRetainCount(entry);
  if (IOObjectRetain(entry) == KERN_SUCCESS) IOObjectRelease(entry);
  IOServiceGetBusyState(entry, &busy);
  CFMutableDictionaryRef properties = nullptr;
  if (IORegistryEntryCreateCFProperties(entry, &properties, nullptr, 0) == KERN_SUCCESS) CFRelease(properties);
  OwnedHandle children;
  if (IORegistryEntryGetChildIterator(entry, "IOService", children.out()) != KERN_SUCCESS) return;
  // A failed step looks like the end, so the remaining children are skipped, but no handle is left
  // behind. The child is released after the recursion, which still uses it.
  while (io_object_t child = IOIteratorNext(children.get())) {
    ReadTree(child);
    IOObjectRelease(child);
  }
}

void ReadEverything() {
  OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
  if (root.get()) ReadTree(root.get());
  OwnedHandle services;
  if (IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOService"), services.out()) ==
      KERN_SUCCESS) {
    // Changes nothing on an iterator not yet stepped; it is here so that the client calls
    // IOIteratorReset too, as the sweep requires.
    IOIteratorReset(services.get());
    while (io_object_t service = IOIteratorNext(services.get())) {
      OwnedHandle parents;
      IORegistryEntryGetParentIterator(service, "IOService", parents.out());
      IOObjectRelease(service);
    }
  }
}

TEST_F(FaultsTest, TheAnyCallCountdownFailsTheNthCallOfWhicheverFunction) {
  int callsBefore = CallCount(kAnyIOKitCall);
  // IORegistryGetRootEntry is call one, the first name read is call two and fails, and the second
  // name read is call three and succeeds.
  ASSERT_TRUE(FailCall(kAnyIOKitCall, 2));
  OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
  io_name_t name = {};
  EXPECT_NE(IORegistryEntryGetNameInPlane(root.get(), "IOService", name), KERN_SUCCESS);
  EXPECT_EQ(IORegistryEntryGetNameInPlane(root.get(), "IOService", name), KERN_SUCCESS);
  EXPECT_EQ(InjectedFaultCount(), 1);
  EXPECT_EQ(CallCount(kAnyIOKitCall), callsBefore + 3);
}

TEST_F(FaultsTest, ASweepOverEveryCallOfAClientLeavesTheBooksBalanced) {
  ReadEverything();
  // EveryCall just builds the closures, so the counts come from the client's run above. A function
  // the client never calls would go untested by the sweep.
  for (const CallCase& c : EveryCall()) EXPECT_GT(CallCount(c.function), 0) << c.function << " is never called";
  size_t open = OpenHandleCount();
  size_t live = kzr::cf::LiveObjectCount();
  int n = 1;
  for (;; ++n) {
    // The loop ends on an injected fault count of 0, so without this the first fault would keep it
    // running forever.
    ClearFaults();
    FailCall(kAnyIOKitCall, n);
    ReadEverything();
    ASSERT_EQ(OpenHandleCount(), open) << "failing call " << n;
    ASSERT_EQ(kzr::cf::LiveObjectCount(), live) << "failing call " << n;
    // No fault means that the client made fewer than n calls, so the calls of a whole run have all
    // been failed once.
    if (InjectedFaultCount() == 0) break;
  }
  // Requires a run of at least 50 calls, so that the sweep cannot pass by covering next to
  // nothing.
  EXPECT_GT(n, 50);
}

}  // namespace
}  // namespace kzr::iokit::testing
