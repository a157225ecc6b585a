// Call faults: a countdown per I/O Kit function (and one for any call) makes its nth call from now
// fail with the call's error result, for every function of the header; call counts; the poison
// that every failed call leaves in its out-parameters; and a sweep that runs a careful client over
// the registry failing its nth call for n = 1, 2, ... until nothing was injected, with the books
// balanced after every run.
#include <standin/poison.h>

#include <functional>
#include <string>
#include <vector>

#include "iokit_books.h"

namespace kzr::iokit::testing {
namespace {

// The fixture links root, disk and media into a chain, so that the calls under test have something
// to return. EveryCall wraps each function in a closure that tells whether one call succeeded,
// which lets a single test drive the countdown for the whole table. PoisonTest derives from the
// fixture and runs failing calls against preset outputs. The sweep instead runs ReadEverything,
// which walks the tree through ReadTree, and moves the injected failure one call further each
// time. Faults are armed with FailCall and dropped with ClearFaults, which also sets the injected
// count back to 0.
class FaultsTest : public IOKitTest {
 protected:
  // `disk` and `media` are declared further down, but their initializers have already run when
  // this body starts.
  FaultsTest() {
    AttachChild(RootEntry(), disk, "IOService");
    AttachChild(disk, media, "IOService");
    SetLocationInPlane(media, "IOService", "1");
    // With the superclass declared, matching on IOService also takes in entries of the two derived
    // classes.
    DeclareClass("IOMedia", "IOService");
    DeclareClass("IOBlockStorageDriver", "IOService");
    SetProperty(disk, CFSTR("Statistics"), CFSTR("none"));
  }

  // An iterator over the root's children that the caller owns (0 when the call fails).
  static io_iterator_t RootChildren() {
    OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
    io_iterator_t iterator = IO_OBJECT_NULL;
    // Returns null explicitly on failure, because by then `iterator` holds the poison, which the
    // caller's owner would try to release.
    if (IORegistryEntryGetChildIterator(root.get(), "IOService", &iterator) != KERN_SUCCESS) return IO_OBJECT_NULL;
    return iterator;
  }

  // One run of `succeeds` must call `function` exactly once, since the countdown test counts on
  // it. Other functions may be called along the way, as their countdowns are separate. Whatever
  // the run obtains it must also release, whether the call under test succeeded or not.
  struct CallCase {
    const char* function;
    std::function<bool()> succeeds;  // makes one call of `function`; whether it gave a success
  };
  std::vector<CallCase> EveryCall() const;

  EntryRef disk = AddEntry("IOBlockStorageDriver", "disk0");
  EntryRef media = AddEntry("IOMedia", "media");
};

std::vector<FaultsTest::CallCase> FaultsTest::EveryCall() const {
  EntryRef entry = media;
  // Adapts a call that needs a handle: each run opens a new one to the media entry, and the owner
  // releases it after `call` has returned. `entry` is captured by value because the closures
  // outlive this function.
  auto withEntry = [entry](auto call) {
    return [entry, call] {
      OwnedHandle handle(NewEntryHandle(entry));
      return call(handle.get());
    };
  };
  // The order matters to the test that picks index 12 and expects IORegistryEntryGetNameInPlane
  // there. The release case does without withEntry, whose owner would add a second IOObjectRelease
  // to each run and upset the count.
  return {
      {"IOObjectRelease", [entry] { return IOObjectRelease(NewEntryHandle(entry)) == KERN_SUCCESS; }},
      {"IOObjectRetain", withEntry([](io_object_t h) {
         bool retained = IOObjectRetain(h) == KERN_SUCCESS;
         // Gives back only the reference that the retain added; the first one stays with
         // withEntry's owner.
         if (retained) IOObjectRelease(h);
         return retained;
       })},
      {"IOObjectGetClass", withEntry([](io_object_t h) {
         io_name_t name = {};
         return IOObjectGetClass(h, name) == KERN_SUCCESS;
       })},
      {"IOObjectGetRetainCount", withEntry([](io_object_t h) { return IOObjectGetRetainCount(h) != 0; })},
      {"IOIteratorNext", [] {
         OwnedHandle iterator(RootChildren());
         // The root has a child, so an empty iterator cannot be the reason for a null here.
         OwnedHandle next(IOIteratorNext(iterator.get()));
         return next.get() != IO_OBJECT_NULL;
       }},
      {"IOIteratorReset", [] {
         OwnedHandle iterator(RootChildren());
         // IOIteratorReset returns no result, so success is judged by its effect. The root has one
         // child, which `first` uses up: without a reset the next step gives null, after one it
         // gives the child again.
         OwnedHandle first(IOIteratorNext(iterator.get()));
         IOIteratorReset(iterator.get());
         OwnedHandle again(IOIteratorNext(iterator.get()));
         return again.get() != IO_OBJECT_NULL;
       }},
      {"IOServiceMatching", [] {
         OwnedCF<CFMutableDictionaryRef> matching(IOServiceMatching("IOMedia"));
         return matching != nullptr;
       }},
      {"IOServiceGetMatchingServices", [] {
         OwnedHandle iterator;
         // The inner call runs first and writes into the owner; Kept then drops the poison if it
         // failed, before the destructor could release it.
         return iterator.Kept(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOMedia"),
                                                           iterator.out())) == KERN_SUCCESS;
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
         return iterator.Kept(IORegistryEntryGetChildIterator(h, "IOService", iterator.out())) == KERN_SUCCESS;
       })},
      {"IORegistryEntryGetParentIterator", withEntry([](io_object_t h) {
         OwnedHandle iterator;
         return iterator.Kept(IORegistryEntryGetParentIterator(h, "IOService", iterator.out())) == KERN_SUCCESS;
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
         // Ownership starts only after a success, since a failed call leaves the poison in
         // `properties`.
         OwnedCF<CFMutableDictionaryRef> owned(read ? properties : nullptr);
         return read;
       })},
  };
}

TEST_F(FaultsTest, TheNthCallFromNowFailsAndOnlyThatOne) {
  for (const CallCase& c : EveryCall()) {
    SCOPED_TRACE(c.function);
    ClearFaults();
    // The count may already be above zero: RootChildren, for one, calls
    // IORegistryEntryGetChildIterator before that function's own case comes up.
    int callsBefore = CallCount(c.function);
    // Armed with 3, the first two calls succeed, the third fails and the fourth succeeds again,
    // because a countdown that has run out stays off. The failed call is counted too, hence the 4
    // at the end.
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
  const CallCase name = EveryCall()[12];
  ASSERT_STREQ(name.function, "IORegistryEntryGetNameInPlane");
  FailCall(name.function, 1);
  // Replaces the countdown of 1: had that stayed armed, the first call below would fail instead of
  // the second.
  FailCall(name.function, 2);
  EXPECT_TRUE(name.succeeds());
  EXPECT_FALSE(name.succeeds());
  FailCall(name.function, 1);
  // Takes back the countdown of 1 armed just before, so the next call succeeds and the injected
  // count stays at the 1 from above.
  FailCall(name.function, 0);
  EXPECT_TRUE(name.succeeds());
  EXPECT_EQ(InjectedFaultCount(), 1);
  ClearFaults();
  EXPECT_EQ(InjectedFaultCount(), 0);
}

TEST_F(FaultsTest, UnknownFunctionNamesAreRefused) {
  EXPECT_FALSE(FailCall("IOKitNoSuchCall", 1));
  EXPECT_FALSE(FailCall(nullptr, 1));
  // -1 marks a name that is not known, while 0 marks a known function that has not been called
  // yet.
  EXPECT_EQ(CallCount("IOKitNoSuchCall"), -1);
  EXPECT_EQ(CallCount("IOObjectRelease"), 0);
}

TEST_F(FaultsTest, AFailingReleaseStillReleasesAndAFailingMatchStillConsumes) {
  size_t open = OpenHandleCount();
  // Not put in an owner: the failing release below does give the handle up, and an owner would
  // release it a second time.
  io_object_t handle = NewEntryHandle(disk);
  FailCall("IOObjectRelease", 1);
  EXPECT_NE(IOObjectRelease(handle), KERN_SUCCESS);
  EXPECT_EQ(OpenHandleCount(), open);
  FailCall("IOServiceGetMatchingServices", 1);
  io_iterator_t iterator = IO_OBJECT_NULL;
  // The dictionary is consumed although the call fails. If it were not, TearDown would find it
  // among the live CF objects.
  EXPECT_NE(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOMedia"), &iterator),
            KERN_SUCCESS);
  EXPECT_EQ(OpenHandleCount(), open) << "no iterator made";
}

// Each call with an out-parameter, made to fail one way or another with its output preset to 0;
// whether the output then holds the poison.
struct PoisonCase {
  // Becomes the last part of the generated test's name, so it must be unique in the table and use
  // only letters, digits and underscores.
  const char* name;
  const char* failing;  // the function whose fault is armed, or null when the arguments fail it
  // Receives an open handle to the media entry that the test keeps owning, so a case must not
  // release it.
  std::function<bool(io_object_t entry)> leavesPoison;
};

// The misuse reports so far, forgotten afterwards.
size_t TakenMisuseCount() {
  // Counted before the clearing, which would otherwise leave 0 to return.
  const size_t count = MisuseReports().size();
  ClearMisuseReports();
  return count;
}

template <typename Output>
bool IsPoison(const Output& output) {
  // Looks at the bytes of the variable itself, so for a CF reference it checks the pointer value
  // and never follows it.
  return standin::IsPoison(&output, sizeof output);
}

// A text buffer of the poison: every byte 0xA5 but the last, which is zero.
template <size_t Size>
bool IsPoisonText(const char (&text)[Size]) {
  // The string ends at the first zero byte, so the two are equal only if the poison fills
  // everything before the last byte: 127 bytes for a 128-byte io_name_t.
  return std::string(text) == std::string(Size - 1, static_cast<char>(standin::kPoisonByte));
}

// A row that names a function passes good arguments and relies on the armed fault. A row with
// nullptr arms nothing and fails by what it passes, such as a null handle, an unknown plane or
// nonzero options.
const PoisonCase kPoisonCases[] = {
    {"ClassFaulted", "IOObjectGetClass",
     [](io_object_t entry) {
       io_name_t name = {};
       return IOObjectGetClass(entry, name) != KERN_SUCCESS && IsPoisonText(name);
     }},
    {"ClassOfNoHandle", nullptr,
     [](io_object_t) {
       io_name_t name = {};
       return IOObjectGetClass(IO_OBJECT_NULL, name) != KERN_SUCCESS && IsPoisonText(name);
     }},
    {"NameFaulted", "IORegistryEntryGetNameInPlane",
     [](io_object_t entry) {
       io_name_t name = {};
       return IORegistryEntryGetNameInPlane(entry, "IOService", name) != KERN_SUCCESS && IsPoisonText(name);
     }},
    {"PathFaulted", "IORegistryEntryGetPath",
     [](io_object_t entry) {
       io_string_t path = {};
       return IORegistryEntryGetPath(entry, "IOService", path) != KERN_SUCCESS && IsPoisonText(path);
     }},
    {"PathInAnUnknownPlane", nullptr,
     [](io_object_t entry) {
       io_string_t path = {};
       return IORegistryEntryGetPath(entry, "IONoPlane", path) != KERN_SUCCESS && IsPoisonText(path);
     }},
    {"BusyStateFaulted", "IOServiceGetBusyState",
     [](io_object_t entry) {
       uint32_t busy = 0;
       return IOServiceGetBusyState(entry, &busy) != KERN_SUCCESS && busy == standin::kPoisonWord;
     }},
    {"PropertiesFaulted", "IORegistryEntryCreateCFProperties",
     [](io_object_t entry) {
       CFMutableDictionaryRef properties = nullptr;
       return IORegistryEntryCreateCFProperties(entry, &properties, nullptr, 0) != KERN_SUCCESS && IsPoison(properties);
     }},
    {"PropertiesWithOptions", nullptr,
     [](io_object_t entry) {
       CFMutableDictionaryRef properties = nullptr;
       bool failed = IORegistryEntryCreateCFProperties(entry, &properties, nullptr, 1) != KERN_SUCCESS;
       // Nonzero options are also reported as misuse, exactly once. Taking the report here checks
       // that and keeps TearDown from failing the test over it.
       return failed && IsPoison(properties) && TakenMisuseCount() == 1;
     }},
    {"MatchingFaulted", "IOServiceGetMatchingServices",
     [](io_object_t) {
       io_iterator_t iterator = IO_OBJECT_NULL;
       return IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOMedia"), &iterator) !=
                  KERN_SUCCESS &&
              iterator == standin::kPoisonWord;
     }},
    {"MatchingOnAnotherPort", nullptr,
     [](io_object_t) {
       io_iterator_t iterator = IO_OBJECT_NULL;
       // 7 is not the default port, so the call is refused; it still has to consume the
       // dictionary, or the test's count of live objects would be off.
       return IOServiceGetMatchingServices(7, IOServiceMatching("IOMedia"), &iterator) != KERN_SUCCESS &&
              iterator == standin::kPoisonWord;
     }},
    {"ChildrenFaulted", "IORegistryEntryGetChildIterator",
     [](io_object_t entry) {
       io_iterator_t iterator = IO_OBJECT_NULL;
       return IORegistryEntryGetChildIterator(entry, "IOService", &iterator) != KERN_SUCCESS &&
              iterator == standin::kPoisonWord;
     }},
    {"ParentsInNoPlane", nullptr,
     [](io_object_t entry) {
       io_iterator_t iterator = IO_OBJECT_NULL;
       return IORegistryEntryGetParentIterator(entry, "", &iterator) != KERN_SUCCESS &&
              iterator == standin::kPoisonWord;
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const PoisonCase& c, std::ostream* out) { *out << c.name; }

// Uses WithParamInterface rather than TestWithParam, because FaultsTest already brings in the
// ::testing::Test base and a second one would be ambiguous.
class PoisonTest : public FaultsTest, public ::testing::WithParamInterface<PoisonCase> {};

TEST_P(PoisonTest, AFailedCallLeavesThePoisonInItsOutputAndMakesNothing) {
  OwnedHandle entry(NewEntryHandle(media));
  // Both baselines are taken with `entry` already open, so its handle is part of them and a
  // difference comes from the failing call.
  const size_t open = OpenHandleCount();
  const size_t live = kzr::cf::LiveObjectCount();
  if (GetParam().failing != nullptr) ASSERT_TRUE(FailCall(GetParam().failing, 1));
  EXPECT_TRUE(GetParam().leavesPoison(entry.get()));
  EXPECT_EQ(OpenHandleCount(), open);
  // The matching cases create a dictionary on the way, so an unchanged count also shows that the
  // failed call consumed it.
  EXPECT_EQ(kzr::cf::LiveObjectCount(), live);
}

INSTANTIATE_TEST_SUITE_P(Calls, PoisonTest, ::testing::ValuesIn(kPoisonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The poison handed back as a handle is no handle; the report names it.
TEST_F(FaultsTest, ThePoisonHandedInAsAHandleIsMisuseNamingIt) {
  FailCall("IOServiceGetMatchingServices", 1);
  io_iterator_t iterator = IO_OBJECT_NULL;
  ASSERT_NE(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOMedia"), &iterator), KERN_SUCCESS);
  EXPECT_EQ(IOIteratorNext(iterator), IO_OBJECT_NULL);
  EXPECT_NE(IOObjectRelease(iterator), KERN_SUCCESS);
  // Taking the reports also empties the list; left there, TearDown would turn both into failures.
  // They come in the order of the calls.
  const std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "IOIteratorNext: handle 0xa5a5a5a5 is the poison a failed call left in its out-parameter");
  EXPECT_EQ(reports[1], "IOObjectRelease: handle 0xa5a5a5a5 is the poison a failed call left in its out-parameter");
}

// A careful client: reads everything of the entry and walks its children, releasing what it got.
void ReadTree(io_registry_entry_t entry) {
  io_name_t name = {};
  io_string_t path = {};
  uint32_t busy = 0;
  // This result and several below are ignored on purpose: the calls only fill local buffers, so a
  // failure leaves nothing to release and the walk can go on.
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
  // A failure here ends the reading of this entry only; the loop of the caller goes on with the
  // next child.
  if (children.Kept(IORegistryEntryGetChildIterator(entry, "IOService", children.out())) != KERN_SUCCESS) return;
  // Null means either that the children are used up or that the step failed. An injected failure
  // therefore cuts the walk short, but no child is held at that point.
  while (io_object_t child = IOIteratorNext(children.get())) {
    ReadTree(child);
    // ReadTree never gives up the handle it is passed, so the loop that obtained the child
    // releases it.
    IOObjectRelease(child);
  }
}

// Together with ReadTree this calls each function listed in EveryCall at least once, which the
// sweep checks before it starts. A new function in that list needs a call here or there.
void ReadEverything() {
  OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
  // If getting the root fails, only the tree walk is skipped; the matching part below still runs.
  if (root.get()) ReadTree(root.get());
  OwnedHandle services;
  if (services.Kept(IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching("IOService"),
                                                 services.out())) == KERN_SUCCESS) {
    // The iterator is still at its start, so this changes nothing in the walk; it brings
    // IOIteratorReset into the sweep.
    IOIteratorReset(services.get());
    while (io_object_t service = IOIteratorNext(services.get())) {
      OwnedHandle parents;
      // The result needs no check: after a failure Kept has emptied the owner, and after a success
      // the owner releases the iterator at the end of the round.
      parents.Kept(IORegistryEntryGetParentIterator(service, "IOService", parents.out()));
      IOObjectRelease(service);
    }
  }
}

TEST_F(FaultsTest, TheAnyCallCountdownFailsTheNthCallOfWhicheverFunction) {
  int callsBefore = CallCount(kAnyIOKitCall);
  // Getting the root is call 1, so the first name call is call 2 and fails. The same name call
  // made again is call 3 and succeeds, which gives the count of 3 at the end.
  ASSERT_TRUE(FailCall(kAnyIOKitCall, 2));
  OwnedHandle root(IORegistryGetRootEntry(kIOMasterPortDefault));
  io_name_t name = {};
  EXPECT_NE(IORegistryEntryGetNameInPlane(root.get(), "IOService", name), KERN_SUCCESS);
  EXPECT_EQ(IORegistryEntryGetNameInPlane(root.get(), "IOService", name), KERN_SUCCESS);
  EXPECT_EQ(InjectedFaultCount(), 1);
  EXPECT_EQ(CallCount(kAnyIOKitCall), callsBefore + 3);
}

TEST_F(FaultsTest, ASweepOverEveryCallOfAClientLeavesTheBooksBalanced) {
  // A run with nothing armed comes first, to show that the client reaches every listed function;
  // one it missed would go untested in the sweep.
  ReadEverything();
  for (const CallCase& c : EveryCall()) EXPECT_GT(CallCount(c.function), 0) << c.function << " is never called";
  size_t open = OpenHandleCount();
  size_t live = kzr::cf::LiveObjectCount();
  int n = 1;
  for (;; ++n) {
    // Also zeroes the injected count, so that the check at the end of the round speaks of this run
    // alone.
    ClearFaults();
    FailCall(kAnyIOKitCall, n);
    ReadEverything();
    // Stops at the first n that upsets the balance, since later rounds are compared with the same
    // baseline and would fail as well.
    ASSERT_EQ(OpenHandleCount(), open) << "failing call " << n;
    ASSERT_EQ(kzr::cf::LiveObjectCount(), live) << "failing call " << n;
    // Nothing injected means that the run ended before its nth call, so each call of a full run
    // has had its turn. If a full run makes 60 calls, n = 60 still fails the last one and n = 61
    // ends the loop.
    if (InjectedFaultCount() == 0) break;
  }
  // Keeps the sweep from passing with a client that does next to nothing: ending at 51 or later
  // means that a full run makes at least 50 calls.
  EXPECT_GT(n, 50);
}

}  // namespace
}  // namespace kzr::iokit::testing
