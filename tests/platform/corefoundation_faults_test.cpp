// Call faults and call counts: an armed countdown fails exactly the nth call of the named
// function with its failure result, every Create and Copy function takes part, and calls made
// inside the stand-in are not counted.
#include <cstring>
#include <functional>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// The name is passed to FailCall, so it must be the exact name of the function that `create`
// calls. std::function lets lambdas that return different reference types share one table, each
// result converting to CFTypeRef.
struct Creation {
  const char* name;
  std::function<CFTypeRef()> create;  // a new object the caller owns, or NULL
};

// Neither array ends in a zero, so the calls that use them must pass the length 2.
const UInt8 kBytes[] = {'a', 'b'};
const UniChar kCharacters[] = {'a', 'b'};

// Each lambda must call the function it is named after exactly once, because the test takes the
// nth `create` for the nth call. Rows that copy something make their source with a different
// function, so the source does not use up the countdown.
const Creation kCreations[] = {
    {"CFNumberCreate",
     [] {
       int value = 1;
       return CFNumberCreate(nullptr, kCFNumberIntType, &value);
     }},
    {"CFStringCreateWithCString", [] { return CFStringCreateWithCString(nullptr, "ab", kCFStringEncodingASCII); }},
    {"CFStringCreateWithBytes",
     [] { return CFStringCreateWithBytes(nullptr, kBytes, 2, kCFStringEncodingUTF8, false); }},
    {"CFStringCreateWithCharacters", [] { return CFStringCreateWithCharacters(nullptr, kCharacters, 2); }},
    {"CFStringCreateCopy", [] { return CFStringCreateCopy(nullptr, CFSTR("ab")); }},
    {"CFStringCreateMutableCopy", [] { return CFStringCreateMutableCopy(nullptr, 0, CFSTR("ab")); }},
    {"CFDictionaryCreate", [] { return CFDictionaryCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr); }},
    {"CFDictionaryCreateMutable", [] { return CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr); }},
    {"CFDictionaryCreateCopy",
     [] {
       // The source is released when the lambda returns; the copy handed out carries a retain of
       // its own.
       Owned<CFDictionaryRef> source(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr));
       return CFDictionaryCreateCopy(nullptr, source.get());
     }},
    {"CFDictionaryCreateMutableCopy",
     [] {
       Owned<CFDictionaryRef> source(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr));
       return CFDictionaryCreateMutableCopy(nullptr, 0, source.get());
     }},
    {"CFArrayCreate", [] { return CFArrayCreate(nullptr, nullptr, 0, nullptr); }},
    {"CFArrayCreateMutable", [] { return CFArrayCreateMutable(nullptr, 0, nullptr); }},
    {"CFArrayCreateCopy",
     [] {
       Owned<CFArrayRef> source(CFArrayCreate(nullptr, nullptr, 0, nullptr));
       return CFArrayCreateCopy(nullptr, source.get());
     }},
    {"CFDataCreate", [] { return CFDataCreate(nullptr, kBytes, 2); }},
    {"CFDateCreate", [] { return CFDateCreate(nullptr, 0); }},
};

class CreationFaultTest : public CFTest, public ::testing::WithParamInterface<Creation> {};

TEST_P(CreationFaultTest, TheNthCallFromNowReturnsNullAndTheOthersSucceed) {
  // The count starts here: the first call passes, the second fails, and the countdown is then
  // spent, so the third passes again.
  FailCall(GetParam().name, 2);
  Owned<CFTypeRef> first(GetParam().create());
  Owned<CFTypeRef> second(GetParam().create());
  Owned<CFTypeRef> third(GetParam().create());
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(InjectedFaultCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryCreation, CreationFaultTest, ::testing::ValuesIn(kCreations), NamedCase());

TEST_F(CFTest, ReadingCallsFailWithoutWriting) {
  Owned<CFStringRef> string = MakeString("abc");
  Owned<CFNumberRef> number = MakeNumber(kCFNumberSInt32Type, 5);
  Owned<CFDataRef> data(CFDataCreate(nullptr, kBytes, 2));
  // Every function has its own countdown, so all four can be armed together and each fires on its
  // own first call.
  for (const char* function : {"CFStringGetCString", "CFNumberGetValue", "CFStringGetCStringPtr", "CFDataGetBytePtr"}) {
    FailCall(function, 1);
  }
  // The "x" here and the 77 below are markers: a failing call that wrote anything to its output
  // would change them.
  char buffer[8] = "x";
  int32_t value = 77;
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingUTF8));
  EXPECT_STREQ(buffer, "x");
  EXPECT_FALSE(CFNumberGetValue(number.get(), kCFNumberSInt32Type, &value));
  EXPECT_EQ(value, 77);
  EXPECT_EQ(CFStringGetCStringPtr(string.get(), kCFStringEncodingUTF8), nullptr);
  EXPECT_EQ(CFDataGetBytePtr(data.get()), nullptr);
  EXPECT_EQ(InjectedFaultCount(), 4);
  EXPECT_STREQ(CFStringGetCStringPtr(string.get(), kCFStringEncodingUTF8), "abc") << "one call only";
}

TEST_F(CFTest, ArmingAgainReplacesTheCountdownAndBelowOneDisarms) {
  FailCall("CFDateCreate", 1);
  // Replaces the countdown of 1. Had that one stayed, the first date would be missing, not the
  // third.
  FailCall("CFDateCreate", 3);
  Owned<CFDateRef> first(CFDateCreate(nullptr, 0));
  Owned<CFDateRef> second(CFDateCreate(nullptr, 0));
  Owned<CFDateRef> third(CFDateCreate(nullptr, 0));
  EXPECT_TRUE(first && second);
  EXPECT_FALSE(third);
  FailCall("CFDateCreate", 1);
  // Disarms the countdown set just before it, so the next creation succeeds.
  FailCall("CFDateCreate", 0);
  EXPECT_TRUE(Owned<CFDateRef>(CFDateCreate(nullptr, 0)));
  FailCall("CFDateCreate", 1);
  ClearFaults();
  EXPECT_TRUE(Owned<CFDateRef>(CFDateCreate(nullptr, 0)));
  // One fault did fire, for the third date, so a count of 0 shows that ClearFaults resets the
  // count as well as the countdowns.
  EXPECT_EQ(InjectedFaultCount(), 0);
}

// The countdown of any call that can fail counts those calls alone, whichever function makes
// them, beside the function's own countdown.
TEST_F(CFTest, TheNthCallThatCanFailFailsWhicheverFunctionMakesIt) {
  // Made before arming, because creating a string can fail too and would use up one of the four
  // calls.
  Owned<CFStringRef> string = MakeString("abc");
  FailCall(kAnyFailableCall, 4);
  FailCall("CFDateCreate", 2);
  char buffer[8] = {};
  EXPECT_TRUE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingUTF8));
  EXPECT_EQ(CFStringGetLength(string.get()), 3) << "a call that cannot fail is not counted";
  Owned<CFDateRef> first(CFDateCreate(nullptr, 0));
  // The calls that count so far are the read, the first date and this second date. It fails
  // through its own countdown but still counts as the third, which makes the next read the fourth
  // and the one that fails.
  Owned<CFDateRef> second(CFDateCreate(nullptr, 0));
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingUTF8));
  EXPECT_TRUE(first);
  EXPECT_FALSE(second) << "the function's own countdown";
  EXPECT_EQ(InjectedFaultCount(), 2);
  EXPECT_TRUE(CFStringGetCString(string.get(), buffer, sizeof buffer, kCFStringEncodingUTF8)) << "one call only";
}

TEST_F(CFTest, FunctionsThatCannotFailIgnoreACountdown) {
  Owned<CFStringRef> string = MakeString("abc");
  FailCall("CFRetain", 1);
  FailCall("CFStringGetLength", 1);
  // A name that belongs to no function is accepted and has no effect.
  FailCall("NoSuchFunction", 1);
  EXPECT_EQ(CFRetain(string.get()), static_cast<CFTypeRef>(string.get()));
  CFRelease(string.get());
  EXPECT_EQ(CFStringGetLength(string.get()), 3);
  EXPECT_EQ(InjectedFaultCount(), 0);
}

TEST_F(CFTest, CallCountsCountPublicCallsOnly) {
  ResetCallCounts();
  // Held without an owner so that the release happens, and is counted, before the counts are read.
  CFMutableDictionaryRef dictionary =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(dictionary, CFSTR("a"), CFSTR("b"));
  CFDictionaryGetValue(dictionary, CFSTR("a"));
  CFDictionaryGetValue(dictionary, CFSTR("c"));
  CFRelease(dictionary);
  EXPECT_EQ(CallCount("CFDictionaryCreateMutable"), 1);
  EXPECT_EQ(CallCount("CFDictionarySetValue"), 1);
  EXPECT_EQ(CallCount("CFDictionaryGetValue"), 2);
  // CFSTR is a call to this function, counted each time it is evaluated: "a", "b", "a" and "c"
  // make 4, although "a" occurs twice.
  EXPECT_EQ(CallCount("__CFStringMakeConstantString"), 4);
  EXPECT_EQ(CallCount("CFRelease"), 1) << "the dictionary's own releases of its key and value are not calls";
  EXPECT_EQ(CallCount("CFRetain"), 0);
  EXPECT_EQ(CallCount("CFEqual"), 0);
  EXPECT_EQ(CallCount("CFHash"), 0);
  EXPECT_EQ(CallCount("NoSuchFunction"), 0);
  ResetCallCounts();
  EXPECT_EQ(CallCount("CFDictionaryGetValue"), 0);
}

// Builds {"list": [n, "text"]} and hands it to the caller; NULL, with nothing left behind, when
// any step fails.
CFDictionaryRef NewPropertyTree() {
  int value = 3;
  Owned<CFNumberRef> number(CFNumberCreate(nullptr, kCFNumberIntType, &value));
  Owned<CFStringRef> text(CFStringCreateWithCString(nullptr, "text", kCFStringEncodingUTF8));
  // Both objects are made before this check. If only one of them succeeded, its owner releases it
  // on return.
  if (!number || !text) return nullptr;
  const void* items[] = {number.get(), text.get()};
  // The array retains both items, so they outlive the owners in this function.
  Owned<CFArrayRef> list(CFArrayCreate(nullptr, items, 2, &kCFTypeArrayCallBacks));
  if (!list) return nullptr;
  const void* keys[] = {CFSTR("list")};
  const void* values[] = {list.get()};
  Owned<CFDictionaryRef> tree(
      CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
  // The copy belongs to the caller, while `tree` gives up its own reference on return, whether or
  // not the copy could be made.
  return tree ? CFDictionaryCreateCopy(nullptr, tree.get()) : nullptr;
}

TEST_F(CFTest, ASweepOverEveryCreationStepLeavesNothingBehind) {
  // NewPropertyTree calls each of these functions exactly once, so a countdown of 1 hits precisely
  // that step. A new creation step there needs its name added here.
  const char* steps[] = {"CFNumberCreate", "CFStringCreateWithCString", "CFArrayCreate", "CFDictionaryCreate",
                         "CFDictionaryCreateCopy"};
  for (const char* step : steps) {
    // Also sets the fault count back to 0, so that each round can expect exactly 1.
    ClearFaults();
    FailCall(step, 1);
    EXPECT_EQ(NewPropertyTree(), nullptr) << step;
    EXPECT_EQ(InjectedFaultCount(), 1) << step;
    // Whatever was built before the failing step must be gone. When the copy fails, that is the
    // number, the text, the array and the first dictionary.
    EXPECT_EQ(ObjectsMade(), 0u) << step;
  }
  ClearFaults();
  Owned<CFDictionaryRef> tree(NewPropertyTree());
  ASSERT_TRUE(tree);
  // The owners inside NewPropertyTree are gone by now, so the list is alive only through the
  // dictionary. It is borrowed from there and not released here.
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(tree.get(), CFSTR("list")))), 2);
}

}  // namespace
}  // namespace kzr::cf::testing
