// Sibling wrappers: the class each CF type is wrapped in, the fall-back to "CFObjectKZR" that only
// CF-style wrapping has, the tag looked for before anything is retained (CF-style) or written
// without looking (Core Graphics), the reference at byte 24 carrying a retain of its own, the
// sibling's word at byte 28 untouched, and nil for type ID 1. Across hosts with no sibling plug-in,
// only "CFObjectKZR", every class, and every class without the tag.
#include <CFStandIn.h>
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

#include <set>
#include <string>

#include "abi/object_layout.h"
#include "convert/cf_object_wrappers.h"
#include "siblings/sibling_classes.h"
#include "support/wrapped_values.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

using kzr::whitebox::operator<<;

using host::ObjectRef;
using host::SiblingClasses;

// The wrapper keeps its reference as one 32-bit word, so the pointer is narrowed before it is
// compared with ObjectWord. Where pointers are wider, the upper bits are dropped and the
// comparison covers the low word alone.
uint32_t AddressOf(CFTypeRef value) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value)); }

// Takes over the reference the plug-in returns without adding one, so the wrapper is given up when
// the ObjectRef goes. Nil becomes an empty ObjectRef, which the tests check as false.
ObjectRef Adopt(REALobject wrapper) { return ObjectRef::Adopt(reinterpret_cast<host::HostObject*>(wrapper)); }

// A value whose type the test names, owned by the test.
class OwnedValue {
 public:
  // Takes over the reference a Create function returned and adds none; the retain counts expected
  // below (1 before a wrap, 2 after it) rest on this.
  explicit OwnedValue(CFTypeRef value) : value_(value) {}
  ~OwnedValue() {
    // CFRelease does not accept null, and this destructor still runs when a test stops at its
    // check for a null value.
    if (value_) CFRelease(value_);
  }
  // A copy would release the one reference a second time.
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;
  CFTypeRef get() const { return value_; }

 private:
  CFTypeRef value_;
};

// A set of one number: the wrapped set is a real CFSet.
CFTypeRef MakeSet() {
  const int32_t seven = 7;
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven);
  const void* members[] = {number};
  CFSetRef set = CFSetCreate(nullptr, members, 1, &kCFTypeSetCallBacks);
  // The set retained the number through kCFTypeSetCallBacks, so the local reference can go and the
  // set alone keeps the number alive.
  CFRelease(number);
  return set;
}

// The table names no class of its own for a CFNumber: its row expects "CFObjectKZR" even on a host
// with all the siblings.
CFTypeRef MakeNumber() {
  int32_t seven = 7;
  return CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven);
}

struct TypeCase {
  const char* name;
  CFTypeRef (*make)();
  const char* className;       // of the type's own wrapper; null: none is ever made
  const char* retainFunction;  // the retain the wrapper's reference carries
  bool coreGraphicsStyle;      // no fall-back to "CFObjectKZR", no look at the tag
};

// The type ID function is a template argument, so every instantiation has the plain signature that
// TypeCase::make points to. The ID is asked when a test calls the function, not when the table is
// set up.
template <CFTypeID (*TypeID)()>
CFTypeRef Make() {
  return cf::CreateObjectOfType(TypeID());
}

CFTypeRef MakeTypeOne() { return cf::CreateObjectOfType(1); }
// A type without a sibling class in the table, so its wrap ends at "CFObjectKZR", whereas type ID
// 1 above gives nil on every host.
CFTypeRef MakeForeign() { return cf::CreateObjectOfType(500); }

// Style and retain are separate columns because neither follows from the other or from the type's
// prefix: CGPSConverter is wrapped in Core Graphics style but retained with CFRetain, while
// CGEvent and CGEventSource are wrapped in CF style. A new row needs both set from how the plug-in
// treats the type.
const TypeCase kTypeCases[] = {
    {"CGColorSpace", Make<CGColorSpaceGetTypeID>, "CGColorSpaceKZR", "CGColorSpaceRetain", true},
    {"CGColor", Make<CGColorGetTypeID>, "CGColorKZR", "CGColorRetain", true},
    {"CGImage", Make<CGImageGetTypeID>, "CGImageKZR", "CGImageRetain", true},
    {"CGLayer", Make<CGLayerGetTypeID>, "CGLayerKZR", "CGLayerRetain", true},
    {"CGPath", Make<CGPathGetTypeID>, "CGPathKZR", "CGPathRetain", true},
    {"CGDataConsumer", Make<CGDataConsumerGetTypeID>, "CGDataConsumerKZR", "CGDataConsumerRetain", true},
    {"CGDataProvider", Make<CGDataProviderGetTypeID>, "CGDataProviderKZR", "CGDataProviderRetain", true},
    {"CGPSConverter", Make<CGPSConverterGetTypeID>, "CGPSConverterKZR", "CFRetain", true},
    {"CGContext", Make<CGContextGetTypeID>, "CGContextKZR", "CGContextRetain", true},
    {"CGEvent", Make<CGEventGetTypeID>, "CGEventKZR", "CFRetain", false},
    {"CGEventSource", Make<CGEventSourceGetTypeID>, "CGEventSourceKZR", "CFRetain", false},
    {"CGFont", Make<CGFontGetTypeID>, "CGFontKZR", "CGFontRetain", true},
    {"CFCharacterSet", Make<CFCharacterSetGetTypeID>, "CFCharacterSetKZR", "CFRetain", false},
    {"CFBundle", Make<CFBundleGetTypeID>, "CFBundleKZR", "CFRetain", false},
    {"CFSet", MakeSet, "CFSetKZR", "CFRetain", false},
    {"CFBag", Make<CFBagGetTypeID>, "CFBagKZR", "CFRetain", false},
    {"CFUUID", Make<CFUUIDGetTypeID>, "CFUUIDKZR", "CFRetain", false},
    {"CFTimeZone", Make<CFTimeZoneGetTypeID>, "CFTimeZoneKZR", "CFRetain", false},
    {"CFAttributedString", Make<CFAttributedStringGetTypeID>, "CFAttributedStringKZR", "CFRetain", false},
    {"CFError", Make<CFErrorGetTypeID>, "CFErrorKZR", "CFRetain", false},
    {"CTFont", Make<CTFontGetTypeID>, "CTFontKZR", "CFRetain", false},
    {"CTFontCollection", Make<CTFontCollectionGetTypeID>, "CTFontCollectionKZR", "CFRetain", false},
    {"CTFrame", Make<CTFrameGetTypeID>, "CTFrameKZR", "CFRetain", false},
    {"CTFramesetter", Make<CTFramesetterGetTypeID>, "CTFramesetterKZR", "CFRetain", false},
    {"CTGlyphInfo", Make<CTGlyphInfoGetTypeID>, "CTGlyphInfoKZR", "CFRetain", false},
    {"CTLine", Make<CTLineGetTypeID>, "CTLineKZR", "CFRetain", false},
    {"CTParagraphStyle", Make<CTParagraphStyleGetTypeID>, "CTParagraphStyleKZR", "CFRetain", false},
    {"CTRun", Make<CTRunGetTypeID>, "CTRunKZR", "CFRetain", false},
    {"CTTypesetter", Make<CTTypesetterGetTypeID>, "CTTypesetterKZR", "CFRetain", false},
    {"CTRunDelegate", Make<CTRunDelegateGetTypeID>, "CTRunDelegateKZR", "CFRetain", false},
    {"CFNumber", MakeNumber, "CFObjectKZR", "CFRetain", false},
    {"ForeignType", MakeForeign, "CFObjectKZR", "CFRetain", false},
    {"TypeIDOne", MakeTypeOne, nullptr, nullptr, false},
};

enum class Siblings { kNone, kObjectOnly, kAll, kAllUntagged };

struct SiblingSetup {
  const char* name;
  Siblings siblings;
};

const SiblingSetup kSiblingSetups[] = {
    {"NoSiblings", Siblings::kNone},
    {"OnlyCFObject", Siblings::kObjectOnly},
    {"AllSiblings", Siblings::kAll},
    {"AllWithoutTag", Siblings::kAllUntagged},
};

host::HostConfig ConfigOf(Siblings siblings) {
  host::HostConfig config{.version = 2019.1};
  // kAllUntagged takes the last branch as well: its classes are all present, and the block below
  // only marks them as lacking the tag.
  config.siblings = siblings == Siblings::kNone         ? SiblingClasses::kNone
                    : siblings == Siblings::kObjectOnly ? SiblingClasses::kObjectOnly
                                                        : SiblingClasses::kAll;
  if (siblings == Siblings::kAllUntagged) {
    config.untaggedSiblings.insert(host::kSiblingClassNames, host::kSiblingClassNames + host::kSiblingClassCount);
  }
  return config;
}

// The class the wrapper of `type` has in a host with `siblings`; "" for nil.
std::string ExpectedClass(const TypeCase& type, Siblings siblings) {
  // Checked before the host is looked at, since a type without a class gives nil even where
  // "CFObjectKZR" is there to fall back to.
  if (type.className == nullptr) return "";
  // Two rows traced through the setups in their order: CGImage gives nil, nil, "CGImageKZR",
  // "CGImageKZR"; CFSet gives nil, "CFObjectKZR", "CFSetKZR", nil.
  switch (siblings) {
    case Siblings::kNone: return "";
    case Siblings::kObjectOnly: return type.coreGraphicsStyle ? "" : "CFObjectKZR";
    case Siblings::kAll: return type.className;
    // The styles swap here: a Core Graphics wrap does not look for the tag and succeeds, a
    // CF-style wrap looks, finds none and gives nil.
    case Siblings::kAllUntagged: return type.coreGraphicsStyle ? type.className : "";
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return "";
}

class WrapCFValueTest : public PluginWithHostTest,
                        public testing::WithParamInterface<std::tuple<SiblingSetup, TypeCase>> {
 protected:
  const SiblingSetup& setup() const { return std::get<0>(GetParam()); }
  const TypeCase& type() const { return std::get<1>(GetParam()); }
};

TEST_P(WrapCFValueTest, TheTypeChoosesTheClassAndTheWrapperHoldsARetainOfItsOwn) {
  host::Host& host = StartHost(ConfigOf(setup().siblings));
  OwnedValue value(type().make());
  ASSERT_NE(value.get(), nullptr);
  const std::string expected = ExpectedClass(type(), setup().siblings);
  // Cleared after the value is made, so the count checked below holds the calls of the wrap and
  // none from creating the value.
  cf::ResetCallCounts();
  ObjectRef wrapper = Adopt(WrapCFValue(value.get()));
  // A nil wrapper has the class name "", so this line covers both outcomes. It must stop the test
  // on a mismatch, because the words read below have a meaning only in an object of the expected
  // class.
  ASSERT_EQ(host.ClassName(wrapper), expected);
  if (!wrapper) {
    EXPECT_EQ(CFGetRetainCount(value.get()), 1) << "no retain taken without a wrapper";
    return;
  }
  EXPECT_EQ(ObjectWord(wrapper, kWrapperReferenceOffset), AddressOf(value.get()));
  // The reference takes the four bytes from 24 to 27. A store of eight bytes there would run over
  // this word, which belongs to the sibling.
  EXPECT_EQ(ObjectWord(wrapper, 28), host::kSiblingOwnWord) << "the sibling's word";
  // With untagged siblings only Core Graphics wraps get this far, so there the check shows that
  // the plug-in wrote the tag itself.
  EXPECT_EQ(ObjectWord(wrapper, kWrapperTagOffset), kCFObjectWrapperTag);
  // One reference is the test's, held by OwnedValue, and one is the wrapper's.
  EXPECT_EQ(CFGetRetainCount(value.get()), 2);
  // The retain count alone cannot tell which function raised it; this tells CGImageRetain from
  // CFRetain, for example.
  EXPECT_EQ(cf::CallCount(type().retainFunction), 1) << "the retain the reference carries";
  // Giving up the wrapper while the value is still owned lets the count be read afterwards; it
  // falls from 2 to 1 only if the sibling releases what the plug-in retained.
  wrapper.reset();
  EXPECT_EQ(CFGetRetainCount(value.get()), 1) << "the sibling gave its retain back";
}

// Test names may hold only letters, digits and underscores, so the parts are joined as in
// "AllSiblings_CGImage". Names in both tables must stay within these characters and be unique.
std::string WrapCaseName(const testing::TestParamInfo<std::tuple<SiblingSetup, TypeCase>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Four setups times 33 types make 132 tests.
INSTANTIATE_TEST_SUITE_P(EveryTypeInEveryHost, WrapCFValueTest,
                         testing::Combine(testing::ValuesIn(kSiblingSetups), testing::ValuesIn(kTypeCases)),
                         WrapCaseName);

class SiblingWrapperTest : public PluginWithHostTest {};

TEST_F(SiblingWrapperTest, TwoWrapsOfOneValueGiveTwoWrappersWithARetainEach) {
  host::Host& host = StartHost(ConfigOf(Siblings::kAll));
  OwnedValue set(MakeSet());
  ObjectRef first = Adopt(WrapCFValue(set.get()));
  ObjectRef second = Adopt(WrapCFValue(set.get()));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(host.ClassName(second), "CFSetKZR");
  EXPECT_EQ(ObjectWord(second, kWrapperReferenceOffset), AddressOf(set.get()));
  // The test's own reference and one for each of the two wrappers; a wrapper shared or kept for
  // reuse would leave 2.
  EXPECT_EQ(CFGetRetainCount(set.get()), 3);
  first.reset();
  EXPECT_EQ(CFGetRetainCount(set.get()), 2);
}

// Only a class that is not there sends a CF-style wrap to "CFObjectKZR": one whose instance lacks
// the tag gives nil, its instance unlocked (the books show it) and nothing retained.
TEST_F(SiblingWrapperTest, ARequestedClassWithoutTheTagGivesNilWithoutAFallBack) {
  host::HostConfig config = ConfigOf(Siblings::kAll);
  // Only this class loses its tag. "CFObjectKZR" is present and tagged, so a fall-back would
  // succeed and show up as a wrapper instead of nil.
  config.untaggedSiblings = {"CFSetKZR"};
  host::Host& host = StartHost(config);
  OwnedValue set(MakeSet());
  EXPECT_FALSE(Adopt(WrapCFValue(set.get())));
  // The same rule holds when the class is asked for by name and not chosen from the value's type.
  EXPECT_FALSE(Adopt(NewCFObjectWrapper("CFSetKZR", set.get())));
  EXPECT_EQ(CFGetRetainCount(set.get()), 1);
  // The counterpart: a class the host does not know does fall back. The temporary ObjectRef gives
  // the wrapper up at the end of the statement, and its retain with it.
  EXPECT_EQ(host.ClassName(Adopt(NewCFObjectWrapper("NoSuchClassKZR", set.get()))), "CFObjectKZR");
}

TEST_F(SiblingWrapperTest, ADictionaryAskedForAsCFDictionaryKZRFallsBackToCFObjectKZR) {
  host::Host& host = StartHost(ConfigOf(Siblings::kObjectOnly));
  // Null callbacks are enough for a dictionary without entries, as there is nothing to retain or
  // compare.
  OwnedValue dictionary(CFDictionaryCreate(nullptr, nullptr, nullptr, 0, nullptr, nullptr));
  ObjectRef wrapper = Adopt(NewCFObjectWrapper("CFDictionaryKZR", dictionary.get()));
  ASSERT_EQ(host.ClassName(wrapper), "CFObjectKZR");
  EXPECT_EQ(ObjectWord(wrapper, kWrapperReferenceOffset), AddressOf(dictionary.get()));
  EXPECT_EQ(CFGetRetainCount(dictionary.get()), 2);
}

TEST_F(SiblingWrapperTest, WithoutPluginNewInstanceNothingIsMadeOrRetained) {
  host::HostConfig config = ConfigOf(Siblings::kAll);
  config.missingEntries = {"PluginNewInstance"};
  StartHost(config);
  // The image goes through the Core Graphics wrap and the set through the CF-style one, so both
  // are tried without the entry.
  OwnedValue image(Make<CGImageGetTypeID>());
  OwnedValue set(MakeSet());
  EXPECT_FALSE(Adopt(WrapCFValue(image.get())));
  EXPECT_FALSE(Adopt(WrapCFValue(set.get())));
  EXPECT_FALSE(Adopt(NewCFObjectWrapper("CFSetKZR", set.get())));
  // A retain taken before the instance was known to exist would leave 2 here, with no wrapper to
  // give it back.
  EXPECT_EQ(CFGetRetainCount(image.get()), 1);
  EXPECT_EQ(CFGetRetainCount(set.get()), 1);
}

// A null reference, which the platform's retain would not survive, gives nil before any
// instance is made.
TEST_F(SiblingWrapperTest, NoValueGivesNil) {
  StartHost(ConfigOf(Siblings::kAll));
  EXPECT_FALSE(Adopt(WrapCFValue(nullptr)));
  EXPECT_FALSE(Adopt(NewCFObjectWrapper("CFObjectKZR", nullptr)));
  // CFRetain is handed in as the function that would carry the reference, so calling it before the
  // null check would bring the test down.
  EXPECT_FALSE(Adopt(NewCGObjectWrapper("CGImageKZR", nullptr, CFRetain)));
  // The count spans the three calls above, so a wrapper made first and dropped later would be
  // noticed too.
  EXPECT_EQ(CurrentHost().CallCount("PluginNewInstance"), 0);
}

}  // namespace
}  // namespace kzr::whitebox
