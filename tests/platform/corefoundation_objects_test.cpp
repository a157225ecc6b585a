// What every object answers: retain and release (freeing a value nested to any depth without
// recursing), type IDs (distinct, never 1), equality and hash; and the static objects (booleans,
// null, CFSTR strings), which are never counted live.
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

#include <set>
#include <utility>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

TEST_F(CFTest, RetainAndReleaseCountAndTheLastReleaseFreesTheObject) {
  CFStringRef string = CFStringCreateWithCString(nullptr, "text", kCFStringEncodingASCII);
  ASSERT_TRUE(string);
  EXPECT_EQ(ObjectsMade(), 1u);
  EXPECT_EQ(CFGetRetainCount(string), 1);
  // CFRetain returns its own argument, not a new object; the live count would otherwise rise.
  EXPECT_EQ(CFRetain(string), static_cast<CFTypeRef>(string));
  EXPECT_EQ(CFGetRetainCount(string), 2);
  CFRelease(string);
  EXPECT_EQ(CFGetRetainCount(string), 1);
  // ObjectsMade counts objects, not references: it stays at 1 while the retain count goes from 1
  // to 2 and back.
  EXPECT_EQ(ObjectsMade(), 1u);
  CFRelease(string);
  EXPECT_EQ(ObjectsMade(), 0u);
}

TEST_F(CFTest, TheLastReleaseOfADeeplyNestedValueFreesEveryLevelWithoutRecursing) {
  constexpr int kLevels = 300000;  // freed recursively, this many levels overflow the stack
  // A static object as the key adds nothing to the live count, so the number of live objects is
  // exactly the number of levels.
  const void* key = kCFNull;
  CFTypeRef nested = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                        &kCFTypeDictionaryValueCallBacks);
  // One empty dictionary is there already and the loop wraps it kLevels - 1 times, which makes
  // kLevels objects. If a creation fails, `nested` becomes null, the loop ends and the assertion
  // below stops the test.
  for (int level = 1; level < kLevels && nested; ++level) {
    // Odd levels are arrays and even ones dictionaries, so the release has to pass from one kind
    // of container to the other all the way down.
    CFTypeRef outer = level % 2 ? static_cast<CFTypeRef>(CFArrayCreate(nullptr, &nested, 1, &kCFTypeArrayCallBacks))
                                : CFDictionaryCreate(nullptr, &key, &nested, 1, &kCFTypeDictionaryKeyCallBacks,
                                                     &kCFTypeDictionaryValueCallBacks);
    // The new container has retained the old one, so this leaves it as the sole holder. Without
    // this release each inner level would keep an extra reference, and the last release would free
    // just the outermost object.
    CFRelease(nested);
    nested = outer;
  }
  ASSERT_TRUE(nested);
  EXPECT_EQ(ObjectsMade(), static_cast<size_t>(kLevels));
  CFRelease(nested);
  EXPECT_EQ(ObjectsMade(), 0u);
}

TEST_F(CFTest, TypeIDsAreDistinctSmallAndNeverOne) {
  const CFTypeID ids[] = {CFNullGetTypeID(),       CFBooleanGetTypeID(),         CFNumberGetTypeID(),
                          CFStringGetTypeID(),     CFDictionaryGetTypeID(),      CFArrayGetTypeID(),
                          CFDataGetTypeID(),       CFDateGetTypeID(),            CFCharacterSetGetTypeID(),
                          CFBundleGetTypeID(),     CFSetGetTypeID(),             CFBagGetTypeID(),
                          CFUUIDGetTypeID(),       CFTimeZoneGetTypeID(),        CFAttributedStringGetTypeID(),
                          CFErrorGetTypeID(),      CGColorSpaceGetTypeID(),      CGColorGetTypeID(),
                          CGImageGetTypeID(),      CGLayerGetTypeID(),           CGPathGetTypeID(),
                          CGDataConsumerGetTypeID(), CGDataProviderGetTypeID(),  CGPSConverterGetTypeID(),
                          CGContextGetTypeID(),    CGEventGetTypeID(),           CGEventSourceGetTypeID(),
                          CGFontGetTypeID(),       CTFontGetTypeID(),            CTFontCollectionGetTypeID(),
                          CTFrameGetTypeID(),      CTFramesetterGetTypeID(),     CTGlyphInfoGetTypeID(),
                          CTLineGetTypeID(),       CTParagraphStyleGetTypeID(),  CTRunGetTypeID(),
                          CTTypesetterGetTypeID(), CTRunDelegateGetTypeID()};
  // A set drops duplicates, so equal sizes mean that no two kinds share an ID.
  std::set<CFTypeID> distinct(std::begin(ids), std::end(ids));
  EXPECT_EQ(distinct.size(), std::size(ids));
  for (CFTypeID id : ids) {
    // Rules out 1 and also 0, which is what CFGetTypeID answers for a reference it rejects.
    EXPECT_GT(id, 1u);
    EXPECT_LT(id, 256u);
  }
}

TEST_F(CFTest, EachObjectReportsTheTypeIDOfItsKind) {
  Owned<CFStringRef> string = MakeString("s");
  Owned<CFNumberRef> number = MakeNumber(kCFNumberSInt32Type, 1);
  // Null callbacks, here and for the array, change how members are treated but not the container's
  // type ID.
  Owned<CFDictionaryRef> dictionary(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr));
  Owned<CFArrayRef> array(CFArrayCreate(nullptr, nullptr, 0, nullptr));
  Owned<CFDataRef> data(CFDataCreate(nullptr, nullptr, 0));
  Owned<CFDateRef> date(CFDateCreate(nullptr, 0));
  EXPECT_EQ(CFGetTypeID(kCFNull), CFNullGetTypeID());
  EXPECT_EQ(CFGetTypeID(kCFBooleanTrue), CFBooleanGetTypeID());
  EXPECT_EQ(CFGetTypeID(string.get()), CFStringGetTypeID());
  EXPECT_EQ(CFGetTypeID(CFSTR("constant")), CFStringGetTypeID());
  EXPECT_EQ(CFGetTypeID(number.get()), CFNumberGetTypeID());
  EXPECT_EQ(CFGetTypeID(dictionary.get()), CFDictionaryGetTypeID());
  EXPECT_EQ(CFGetTypeID(array.get()), CFArrayGetTypeID());
  EXPECT_EQ(CFGetTypeID(data.get()), CFDataGetTypeID());
  EXPECT_EQ(CFGetTypeID(date.get()), CFDateGetTypeID());
}

TEST_F(CFTest, StaticsAreNotCountedLiveAndKeepTheirValues) {
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_FALSE(CFEqual(kCFBooleanTrue, kCFBooleanFalse));
  // Each retain here has its release further down, so the statics, which outlive this test, leave
  // it with the balance they came with.
  CFRetain(kCFNull);
  CFRetain(kCFBooleanTrue);
  EXPECT_EQ(ObjectsMade(), 0u);
  CFRelease(kCFNull);
  CFRelease(kCFBooleanTrue);
  EXPECT_EQ(CFGetTypeID(kCFNull), CFNullGetTypeID());
}

// A release without its retain is caught on every static, constant strings included; the
// object stays usable and is never freed.
TEST_F(CFTest, ReleasingAStaticBeyondItsRetainsIsMisuseAndItStaysUsable) {
  // The text beside each object is the start of the report expected for it; the loop adds the
  // rest.
  const std::pair<CFTypeRef, const char*> statics[] = {{kCFBooleanTrue, "static CFBoolean"},
                                                        {kCFNull, "static CFNull"},
                                                        {CFSTR("Statistics"), "static CFString"}};
  for (const auto& [object, kind] : statics) {
    CFRetain(object);
    CFRelease(object);
    // Taking the reports here proves that a balanced pair is no misuse, and also empties the list,
    // so that the one report found below belongs to the surplus release.
    EXPECT_TRUE(TakeMisuseReports().empty()) << kind << ": a release after its retain";
    CFRelease(object);
    // The surplus release is refused, not carried out: the count stays at 1. The same object can
    // therefore be used again after the loop.
    EXPECT_EQ(CFGetRetainCount(object), 1) << kind;
    std::vector<std::string> reports = TakeMisuseReports();
    ASSERT_EQ(reports.size(), 1u) << kind;
    EXPECT_NE(reports[0].find(std::string(kind) + " released more often than retained"), std::string::npos) << reports[0];
  }
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_EQ(Utf8Of(CFSTR("Statistics")), "Statistics");
  EXPECT_EQ(ObjectsMade(), 0u);
}

TEST_F(CFTest, ConstantStringsAreMadeOncePerTextAndNeverCountedLive) {
  CFStringRef first = CFSTR("IOService");
  // Put together at run time, so its characters lie at another address than the literal's. Getting
  // the same object back shows that constants are found by their text, not by their pointer.
  std::string sameText = std::string("IO") + "Service";
  EXPECT_EQ(__CFStringMakeConstantString(sameText.c_str()), first);
  EXPECT_NE(CFSTR("IODeviceTree"), first);
  EXPECT_EQ(ObjectsMade(), 0u);
  EXPECT_EQ(Utf8Of(first), "IOService");
  EXPECT_EQ(CFSTR("caf\xC3\xA9") == nullptr, false);
  // The text is five bytes of UTF-8 but four UTF-16 units, as the two bytes C3 A9 make one
  // character.
  EXPECT_EQ(CFStringGetLength(CFSTR("caf\xC3\xA9")), 4);
  // C3 opens a sequence of two bytes and the second is missing, so the text is invalid and gives
  // null instead of a constant.
  EXPECT_EQ(__CFStringMakeConstantString("bad \xC3"), nullptr);
  EXPECT_EQ(__CFStringMakeConstantString(nullptr), nullptr);
  CFRetain(first);
  CFRelease(first);
  EXPECT_EQ(CFGetTypeID(first), CFStringGetTypeID());
}

TEST_F(CFTest, EqualityIsByValueWithinAKindAndNeverAcrossKinds) {
  Owned<CFStringRef> one = MakeString("1");
  // A second object with the same text, so that equality cannot come from comparing pointers.
  Owned<CFStringRef> otherOne = MakeString("1");
  Owned<CFNumberRef> numberOne = MakeNumber(kCFNumberSInt32Type, 1);
  Owned<CFDateRef> date(CFDateCreate(nullptr, 1));
  Owned<CFDateRef> sameDate(CFDateCreate(nullptr, 1));
  EXPECT_TRUE(CFEqual(one.get(), otherOne.get()));
  EXPECT_EQ(CFHash(one.get()), CFHash(otherOne.get()));
  // A constant string and one made at run time compare by their text like any other two strings.
  EXPECT_TRUE(CFEqual(one.get(), CFSTR("1")));
  // The text "1" and the number 1 differ in kind, and that settles it before any value counts.
  EXPECT_FALSE(CFEqual(one.get(), numberOne.get()));
  EXPECT_TRUE(CFEqual(date.get(), sameDate.get()));
  EXPECT_EQ(CFHash(date.get()), CFHash(sameDate.get()));
}

TEST_F(CFTest, ObjectsOfForeignTypesCarryTheirTypeIDAndEqualOnlyThemselves) {
  // 1 is the ID that none of the known kinds uses, and 500 lies above the limit of 256 they keep
  // to, so neither can be mistaken for one of them.
  Owned<CFTypeRef> typeOne(CreateObjectOfType(1));
  Owned<CFTypeRef> foreign(CreateObjectOfType(500));
  Owned<CFTypeRef> sameForeign(CreateObjectOfType(500));
  ASSERT_TRUE(typeOne && foreign && sameForeign);
  EXPECT_EQ(ObjectsMade(), 3u);
  EXPECT_EQ(CFGetTypeID(typeOne.get()), 1u);
  EXPECT_EQ(CFGetTypeID(foreign.get()), 500u);
  // These two share a type ID, but nothing is known of their contents, so equality falls back to
  // being the same object.
  EXPECT_FALSE(CFEqual(foreign.get(), sameForeign.get()));
  EXPECT_TRUE(CFEqual(foreign.get(), foreign.get()));
  // An ID that belongs to a known kind is refused: an object claiming to be a CFString without
  // holding one would mislead the string functions.
  EXPECT_EQ(CreateObjectOfType(CFStringGetTypeID()), nullptr);
}

}  // namespace
}  // namespace kzr::cf::testing
