// The fresh copy of a property list that the I/O Kit stand-in hands out: every container and
// value made anew and equal to its source, the statics and foreign types shared, the order kept,
// any depth copied without recursion, and its calls neither counted nor failed; and the liveness
// query that the I/O Kit call log reads.
#include <cstring>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// Returns a new mutable array the caller owns holding `values` (retained).
CFMutableArrayRef NewArrayOf(std::initializer_list<CFTypeRef> values) {
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFTypeRef value : values) CFArrayAppendValue(array, value);
  return array;
}

// Returns a new mutable dictionary the caller owns with one pair (both retained).
CFMutableDictionaryRef NewDictionaryOf(CFTypeRef key, CFTypeRef value) {
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(dictionary, key, value);
  return dictionary;
}

struct LeafCase {
  const char* name;
  CFTypeRef (*make)();  // a new value the caller owns
  bool shared;          // the copy is the value itself
};

const UInt8 kBytes[] = {7, 8, 9};

const LeafCase kLeafCases[] = {
    {"string", [] { return CFTypeRef(CFStringCreateWithCString(nullptr, "Größe", kCFStringEncodingUTF8)); }, false},
    {"16-bit number", [] { SInt16 v = -3; return CFTypeRef(CFNumberCreate(nullptr, kCFNumberSInt16Type, &v)); }, false},
    {"float number", [] { Float32 v = 1.5f; return CFTypeRef(CFNumberCreate(nullptr, kCFNumberFloat32Type, &v)); }, false},
    {"date", [] { return CFTypeRef(CFDateCreate(nullptr, 123.5)); }, false},
    {"data", [] { return CFTypeRef(CFDataCreate(nullptr, kBytes, 3)); }, false},
    {"empty data with an address", [] { return CFTypeRef(CFDataCreate(nullptr, kBytes, 0)); }, false},
    {"empty data without an address", [] { return CFTypeRef(CFDataCreate(nullptr, nullptr, 0)); }, false},
    {"data reporting a length it does not hold", [] { return CFTypeRef(CreateDataReportingLength(2147483647)); }, false},
    {"set",
     [] {
       CFStringRef member = CFStringCreateWithCString(nullptr, "member", kCFStringEncodingUTF8);
       const void* members[] = {member, kCFBooleanFalse};
       CFTypeRef set = CFSetCreate(nullptr, members, 2, &kCFTypeSetCallBacks);
       CFRelease(member);
       return set;
     },
     false},
    {"boolean", [] { return CFRetain(kCFBooleanTrue); }, true},
    {"null", [] { return CFRetain(kCFNull); }, true},
    {"URL", [] { return CFTypeRef(CFURLCreateWithString(nullptr, CFSTR("file:///tmp/"), nullptr)); }, true},
};

class FreshLeafTest : public CFTest, public ::testing::WithParamInterface<LeafCase> {};

// Each value inside an array and a dictionary (as key and as value) comes back as a new object
// of the same type, equal to it, with its number type, data length and bytes address kept.
TEST_P(FreshLeafTest, ComesBackAsANewEqualObjectInsideEveryContainer) {
  Owned<CFTypeRef> value(GetParam().make());
  ASSERT_TRUE(value);
  Owned<CFMutableArrayRef> array(NewArrayOf({value.get()}));
  Owned<CFMutableDictionaryRef> list(NewDictionaryOf(value.get(), array.get()));
  Owned<CFTypeRef> copy(CreateFreshCopy(list.get()));
  ASSERT_TRUE(copy);
  ASSERT_EQ(CFGetTypeID(copy.get()), CFDictionaryGetTypeID());
  auto copied = static_cast<CFDictionaryRef>(copy.get());
  ASSERT_EQ(CFDictionaryGetCount(copied), 1);
  const void* key = nullptr;
  const void* inner = nullptr;
  CFDictionaryGetKeysAndValues(copied, &key, &inner);
  ASSERT_EQ(CFGetTypeID(inner), CFArrayGetTypeID());
  EXPECT_NE(inner, array.get());
  ASSERT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(inner)), 1);
  for (CFTypeRef made : {CFTypeRef(key), CFArrayGetValueAtIndex(static_cast<CFArrayRef>(inner), 0)}) {
    EXPECT_EQ(made == value.get(), GetParam().shared);
    EXPECT_EQ(CFGetTypeID(made), CFGetTypeID(value.get()));
    EXPECT_TRUE(CFEqual(made, value.get()));
    if (CFGetTypeID(made) == CFNumberGetTypeID()) {
      EXPECT_EQ(CFNumberGetType(static_cast<CFNumberRef>(made)), CFNumberGetType(static_cast<CFNumberRef>(value.get())));
    }
    if (CFGetTypeID(made) == CFSetGetTypeID()) {
      const void* members[2] = {};
      const void* sourceMembers[2] = {};
      ASSERT_EQ(CFSetGetCount(static_cast<CFSetRef>(made)), 2);
      CFSetGetValues(static_cast<CFSetRef>(made), members);
      CFSetGetValues(static_cast<CFSetRef>(value.get()), sourceMembers);
      EXPECT_NE(members[0], sourceMembers[0]) << "the string member made anew";
      EXPECT_TRUE(CFEqual(members[0], sourceMembers[0]));
    }
    if (CFGetTypeID(made) == CFDataGetTypeID()) {
      auto data = static_cast<CFDataRef>(made);
      auto source = static_cast<CFDataRef>(value.get());
      EXPECT_EQ(CFDataGetLength(data), CFDataGetLength(source));
      EXPECT_EQ(CFDataGetBytePtr(data) != nullptr, CFDataGetBytePtr(source) != nullptr);
      if (CFDataGetBytePtr(data) && CFDataGetLength(source) == 3) {
        EXPECT_EQ(memcmp(CFDataGetBytePtr(data), kBytes, 3), 0);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Values, FreshLeafTest, ::testing::ValuesIn(kLeafCases), NamedCase());

// The copy's containers are mutable, hold the pairs in the source's order, and change apart
// from the source; the copy outlives its source.
TEST_F(CFTest, AFreshCopyKeepsTheOrderChangesApartAndOutlivesItsSource) {
  Owned<CFMutableDictionaryRef> source(
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  const char* keys[] = {"zeta", "alpha", "mu"};
  for (const char* key : keys) CFDictionarySetValue(source.get(), MakeString(key).get(), kCFBooleanFalse);
  Owned<CFTypeRef> copy(CreateFreshCopy(source.get()));
  source.reset();
  auto copied = static_cast<CFMutableDictionaryRef>(const_cast<void*>(copy.get()));
  std::vector<const void*> copiedKeys(3);
  CFDictionaryGetKeysAndValues(copied, copiedKeys.data(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Utf8Of(static_cast<CFStringRef>(copiedKeys[i])), keys[i]);
  CFDictionarySetValue(copied, CFSTR("added"), kCFBooleanTrue);
  EXPECT_EQ(CFDictionaryGetCount(copied), 4);
}

// A list nested 100,000 levels deep copies whole on the stack of any thread: every container
// anew, and every dictionary's key.
TEST_F(CFTest, AListNestedAHundredThousandLevelsDeepCopiesWhole) {
  constexpr int kLevels = 100000;
  CFTypeRef nested = NewArrayOf({});
  for (int level = 1; level < kLevels; ++level) {
    CFTypeRef outer = level % 2 ? CFTypeRef(NewDictionaryOf(CFSTR("inner"), nested)) : NewArrayOf({nested});
    CFRelease(nested);
    nested = outer;
  }
  Owned<CFTypeRef> source(nested);
  const size_t before = ObjectsMade();
  Owned<CFTypeRef> copy(CreateFreshCopy(source.get()));
  EXPECT_EQ(ObjectsMade() - before, static_cast<size_t>(kLevels + kLevels / 2));
  int levels = 0;
  for (CFTypeRef mine = copy.get(), theirs = source.get(); mine; ++levels) {
    ASSERT_EQ(CFGetTypeID(mine), CFGetTypeID(theirs)) << "level " << levels;
    ASSERT_NE(mine, theirs) << "level " << levels;
    if (CFGetTypeID(mine) == CFDictionaryGetTypeID()) {
      mine = CFDictionaryGetValue(static_cast<CFDictionaryRef>(mine), CFSTR("inner"));
      theirs = CFDictionaryGetValue(static_cast<CFDictionaryRef>(theirs), CFSTR("inner"));
    } else {
      const bool more = CFArrayGetCount(static_cast<CFArrayRef>(mine)) == 1;
      ASSERT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(theirs)), more ? 1 : 0) << "level " << levels;
      mine = more ? CFArrayGetValueAtIndex(static_cast<CFArrayRef>(mine), 0) : nullptr;
      theirs = more ? CFArrayGetValueAtIndex(static_cast<CFArrayRef>(theirs), 0) : nullptr;
    }
  }
  EXPECT_EQ(levels, kLevels);
}

// The copy's own calls are not counted and no armed fault fires in them.
TEST_F(CFTest, AFreshCopyNeitherCountsItsCallsNorFailsThem) {
  Owned<CFMutableDictionaryRef> source(NewDictionaryOf(MakeString("key").get(), MakeNumber(kCFNumberSInt32Type, 5).get()));
  ResetCallCounts();
  FailCall(kAnyFailableCall, 1);
  Owned<CFTypeRef> copy(CreateFreshCopy(source.get()));
  EXPECT_TRUE(copy);
  EXPECT_EQ(InjectedFaultCount(), 0);
  for (const char* function : {"CFDictionaryCreateMutable", "CFStringCreateWithCharacters", "CFNumberCreate",
                               "CFNumberGetValue", "CFDictionarySetValue", "CFRelease"}) {
    EXPECT_EQ(CallCount(function), 0) << function;
  }
  Owned<CFStringRef> failed(CFStringCreateWithCString(nullptr, "x", kCFStringEncodingUTF8));
  EXPECT_FALSE(failed);
  EXPECT_EQ(InjectedFaultCount(), 1);
  EXPECT_EQ(CreateFreshCopy(nullptr), nullptr);
}

struct LivenessCase {
  const char* name;
  bool (*check)();  // whether IsLiveObject answered as it should
};

const LivenessCase kLivenessCases[] = {
    {"a live object", [] { Owned<CFTypeRef> live(CFDateCreate(nullptr, 1)); return IsLiveObject(live.get()); }},
    {"a freed object", [] { CFTypeRef freed = CFDateCreate(nullptr, 1); CFRelease(freed); return !IsLiveObject(freed); }},
    {"a static object", [] { return IsLiveObject(kCFBooleanTrue) && IsLiveObject(CFSTR("constant")); }},
    {"NULL", [] { return !IsLiveObject(nullptr); }},
    {"an address that is no object", [] { static int notAnObject; return !IsLiveObject(&notAnObject); }},
};

class LivenessTest : public CFTest, public ::testing::WithParamInterface<LivenessCase> {};

TEST_P(LivenessTest, IsLiveObjectTellsLiveObjectsFromEverythingElseWithoutMisuse) {
  EXPECT_TRUE(GetParam().check());
}

INSTANTIATE_TEST_SUITE_P(Refs, LivenessTest, ::testing::ValuesIn(kLivenessCases), NamedCase());

}  // namespace
}  // namespace kzr::cf::testing
