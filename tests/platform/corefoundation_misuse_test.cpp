// The books of the stand-in: a double release, a use after release, a garbage pointer, NULL, an
// object of the wrong kind and a change to an immutable object are each reported with the call's
// neutral result, never a crash; freed objects stay recognisable within the quarantine.
#include <functional>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// Looks for a fragment, so the tests fix the telling words of a report and leave the rest of its
// wording free.
bool Mentions(const std::string& report, const char* text) { return report.find(text) != std::string::npos; }

TEST_F(CFTest, ADoubleReleaseIsReportedNotCrashed) {
  // release() takes the reference out of its owner, so the CFRelease calls below are the sole ones
  // made on the number.
  CFNumberRef number = MakeNumber(kCFNumberSInt32Type, 5).release();
  CFRelease(number);
  // The object is gone from the live count after the first release, so the second one meets a
  // freed object, not a live one with a count of zero.
  EXPECT_EQ(ObjectsMade(), 0u);
  CFRelease(number);
  EXPECT_EQ(MisuseCount(), 1u);
  // Taking the reports also sets the misuse count back to zero, so MisuseCount has to be read
  // before this line.
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Mentions(reports[0], "CFRelease")) << reports[0];
  EXPECT_TRUE(Mentions(reports[0], "CFNumber already freed")) << reports[0];
}

struct UseOfAFreedObject {
  const char* name;
  // Returns true when the call gave its neutral result, whatever that is for its return type:
  // null, zero or false.
  std::function<bool(CFTypeRef)> callGivesNeutralResult;
};

// Each call gets the same freed CFString. For the dictionary and array rows it is also of the
// wrong kind, yet the report must say "already freed": the check for freed objects comes before
// the check of the kind.
const UseOfAFreedObject kUses[] = {
    {"CFRetain", [](CFTypeRef o) { return CFRetain(o) == nullptr; }},
    {"CFGetRetainCount", [](CFTypeRef o) { return CFGetRetainCount(o) == 0; }},
    {"CFGetTypeID", [](CFTypeRef o) { return CFGetTypeID(o) == 0; }},
    {"CFHash", [](CFTypeRef o) { return CFHash(o) == 0; }},
    {"CFEqual", [](CFTypeRef o) { return !CFEqual(o, o); }},
    {"CFStringGetLength", [](CFTypeRef o) { return CFStringGetLength(static_cast<CFStringRef>(o)) == 0; }},
    {"CFStringGetCString",
     [](CFTypeRef o) {
       // The 'x' is a marker: if it is still there after the call, the failed call left the start
       // of the buffer alone.
       char buffer[8] = "x";
       return !CFStringGetCString(static_cast<CFStringRef>(o), buffer, 8, kCFStringEncodingUTF8) && buffer[0] == 'x';
     }},
    {"CFStringCreateCopy",
     [](CFTypeRef o) { return CFStringCreateCopy(nullptr, static_cast<CFStringRef>(o)) == nullptr; }},
    {"CFDictionaryGetCount", [](CFTypeRef o) { return CFDictionaryGetCount(static_cast<CFDictionaryRef>(o)) == 0; }},
    {"CFArrayGetValueAtIndex",
     [](CFTypeRef o) { return CFArrayGetValueAtIndex(static_cast<CFArrayRef>(o), 0) == nullptr; }},
};

class UseOfAFreedObjectTest : public CFTest, public ::testing::WithParamInterface<UseOfAFreedObject> {};

TEST_P(UseOfAFreedObjectTest, GivesTheNeutralResultAndOneReport) {
  // A raw reference is needed here, because an owner would release the string a second time and
  // add a report of its own.
  CFStringRef string = MakeString("gone").release();
  CFRelease(string);
  EXPECT_TRUE(GetParam().callGivesNeutralResult(string));
  std::vector<std::string> reports = TakeMisuseReports();
  // At least one report, not exactly one: CFEqual is handed the freed object as both of its
  // arguments. The checks below look at the first report.
  ASSERT_GE(reports.size(), 1u);
  EXPECT_TRUE(Mentions(reports[0], GetParam().name)) << reports[0];
  EXPECT_TRUE(Mentions(reports[0], "already freed")) << reports[0];
}

INSTANTIATE_TEST_SUITE_P(Table, UseOfAFreedObjectTest, ::testing::ValuesIn(kUses), NamedCase());

TEST_F(CFTest, NullGarbageAndWrongKindsAreReportedWithNeutralResults) {
  // The address of a local variable is readable memory that no create call ever returned, so it
  // has to be told apart from an object by its address.
  int notAnObject = 0;
  Owned<CFNumberRef> number = MakeNumber(kCFNumberSInt32Type, 5);
  CFRelease(nullptr);
  CFRelease(&notAnObject);
  EXPECT_EQ(CFStringGetLength(reinterpret_cast<CFStringRef>(number.get())), 0);
  // The call for the wrong kind left the number alive with its one reference. This valid call must
  // add no report, or the count of three below would fail.
  EXPECT_EQ(CFGetRetainCount(number.get()), 1);
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_TRUE(Mentions(reports[0], "NULL reference")) << reports[0];
  EXPECT_TRUE(Mentions(reports[1], "not an object")) << reports[1];
  EXPECT_TRUE(Mentions(reports[2], "a CFNumber where a CFString belongs")) << reports[2];
}

// Addresses inside an object, past its start, are no objects: the object keeps its retains.
TEST_F(CFTest, AnAddressInsideAnObjectIsNoObject) {
  Owned<CFNumberRef> number = MakeNumber(kCFNumberSInt32Type, 5);
  const char* start = reinterpret_cast<const char*>(number.get());
  // The pointer is a const char*, so the offsets are bytes. The number has a single reference: if
  // a lookup took even one of these addresses for the object, that release would free it and the
  // count below would not be 1.
  for (size_t offset : {size_t{4}, size_t{8}, size_t{16}}) CFRelease(start + offset);
  EXPECT_EQ(CFGetRetainCount(number.get()), 1);
  const std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 3u);
  for (const std::string& report : reports) EXPECT_TRUE(Mentions(report, "not an object")) << report;
}

// The dictionary and the array come from the immutable create functions and start empty, so a
// count of 0 afterwards proves that nothing was added.
TEST_F(CFTest, ChangingAnImmutableContainerIsReportedAndChangesNothing) {
  Owned<CFDictionaryRef> dictionary(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                                       &kCFTypeDictionaryValueCallBacks));
  Owned<CFArrayRef> array(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
  // The cast gets past the compiler, which would refuse an immutable reference here. That leaves
  // the check at run time as the thing under test.
  CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(dictionary.get()), CFSTR("k"), CFSTR("v"));
  CFArrayAppendValue(const_cast<CFMutableArrayRef>(array.get()), CFSTR("v"));
  EXPECT_EQ(CFDictionaryGetCount(dictionary.get()), 0);
  EXPECT_EQ(CFArrayGetCount(array.get()), 0);
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(Mentions(reports[0], "change to an immutable CFDictionary")) << reports[0];
  EXPECT_TRUE(Mentions(reports[1], "change to an immutable CFArray")) << reports[1];
}

TEST_F(CFTest, AFreedObjectsMemoryIsNotReusedSoALateReleaseHitsNoNewObject) {
  CFDateRef date = CFDateCreate(nullptr, 0);
  CFRelease(date);
  std::vector<Owned<CFDateRef>> later;
  // A hundred new objects of the same kind give the allocator every chance to hand out the freed
  // address again, if the memory had really been given back.
  for (int i = 0; i < 100; ++i) later.emplace_back(CFDateCreate(nullptr, i));
  // Had one of the new dates taken over the address, this release would drop its count from 1 to 0
  // and free an object that somebody else owns. The loop below checks each date for that.
  CFRelease(date);
  for (const Owned<CFDateRef>& other : later) {
    EXPECT_NE(other.get(), date);
    EXPECT_EQ(CFGetRetainCount(other.get()), 1);
  }
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Mentions(reports[0], "CFDate already freed")) << reports[0];
}

TEST_F(CFTest, AReleaseAfterTheQuarantineLetTheObjectGoIsStillReportedNotCrashed) {
  CFDateRef date = CFDateCreate(nullptr, 0);
  CFRelease(date);
  // With a limit of 0 the quarantine lets the freed date go. Its address is then unknown, so the
  // report changes from "already freed" to "not an object".
  SetQuarantineLimit(0);
  CFRelease(date);
  // Sets a large limit again, so that objects freed from here on are kept recognisable.
  SetQuarantineLimit(1000000);
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(Mentions(reports[0], "not an object")) << reports[0];
}

TEST_F(CFTest, ReleasingAContainerReleasesWhatItHeld) {
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  Owned<CFStringRef> key = MakeString("key");
  // The temporary owner drops its reference at the end of this statement, which leaves the array
  // as the number's one holder.
  CFArrayAppendValue(array, MakeNumber(kCFNumberSInt32Type, 1).get());
  CFDictionarySetValue(dictionary, key.get(), array);
  CFRelease(array);
  // The four are the dictionary, the array, the number and the key. Releasing the array freed
  // nothing, because the dictionary still retains it.
  EXPECT_EQ(ObjectsMade(), 4u);
  // One release runs down the chain: the dictionary lets go of key and array, the array's last
  // reference goes, and with it the number's.
  CFRelease(dictionary);
  EXPECT_EQ(ObjectsMade(), 1u) << "only the key the test holds";
  EXPECT_EQ(CFGetRetainCount(key.get()), 1);
}

TEST_F(CFTest, ReportsStopAtAThousandWhileTheCountGoesOn) {
  for (int i = 0; i < 1200; ++i) CFRelease(nullptr);
  EXPECT_EQ(MisuseCount(), 1200u);
  // The first 1000 reports are kept and the other 200 calls are merely counted, so a runaway loop
  // of misuse cannot fill the memory with texts.
  EXPECT_EQ(TakeMisuseReports().size(), 1000u);
  EXPECT_EQ(MisuseCount(), 0u);
}

}  // namespace
}  // namespace kzr::cf::testing
