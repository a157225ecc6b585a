// The types known by type ID alone (the rarer CF types, Core Graphics, Core Text): the control
// side makes an object of each, which carries its type's ID and name; the Core Graphics retain
// functions retain their own type, give NULL for NULL and report any other object.
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

struct TypeCase {
  const char* name;
  // The getter itself is kept, not its result, so no Core Foundation call runs while the table is
  // set up; the test body asks for the ID.
  CFTypeID (*typeID)();
};

const TypeCase kTypeCases[] = {
    {"CFCharacterSet", CFCharacterSetGetTypeID}, {"CFBundle", CFBundleGetTypeID},
    {"CFBag", CFBagGetTypeID},
    {"CFUUID", CFUUIDGetTypeID},                 {"CFTimeZone", CFTimeZoneGetTypeID},
    {"CFAttributedString", CFAttributedStringGetTypeID}, {"CFError", CFErrorGetTypeID},
    {"CGColorSpace", CGColorSpaceGetTypeID},     {"CGColor", CGColorGetTypeID},
    {"CGImage", CGImageGetTypeID},               {"CGLayer", CGLayerGetTypeID},
    {"CGPath", CGPathGetTypeID},                 {"CGDataConsumer", CGDataConsumerGetTypeID},
    {"CGDataProvider", CGDataProviderGetTypeID}, {"CGPSConverter", CGPSConverterGetTypeID},
    {"CGContext", CGContextGetTypeID},           {"CGEvent", CGEventGetTypeID},
    {"CGEventSource", CGEventSourceGetTypeID},   {"CGFont", CGFontGetTypeID},
    {"CTFont", CTFontGetTypeID},                 {"CTFontCollection", CTFontCollectionGetTypeID},
    {"CTFrame", CTFrameGetTypeID},               {"CTFramesetter", CTFramesetterGetTypeID},
    {"CTGlyphInfo", CTGlyphInfoGetTypeID},       {"CTLine", CTLineGetTypeID},
    {"CTParagraphStyle", CTParagraphStyleGetTypeID}, {"CTRun", CTRunGetTypeID},
    {"CTTypesetter", CTTypesetterGetTypeID},     {"CTRunDelegate", CTRunDelegateGetTypeID},
};

class ContentlessTypeTest : public CFTest, public ::testing::WithParamInterface<TypeCase> {};

// Misuse reported on the object is named after its type, so the name shows through a release
// beyond its retains.
TEST_P(ContentlessTypeTest, AnObjectOfTheTypeCarriesItsIDAndName) {
  const CFTypeID typeID = GetParam().typeID();
  // The object comes with one retain, which `object` now owns; the counts of 2 and 1 below start
  // from it.
  Owned<CFTypeRef> object(CreateObjectOfType(typeID));
  ASSERT_TRUE(object);
  // Counted from SetUp, so making the object must leave no helper object alive beside it.
  EXPECT_EQ(ObjectsMade(), 1u);
  EXPECT_EQ(CFGetTypeID(object.get()), typeID);
  EXPECT_EQ(CFRetain(object.get()), object.get());
  EXPECT_EQ(CFGetRetainCount(object.get()), 2);
  // Gives back the explicit retain, so that the one held by `object` is the last and the reset
  // below frees the object.
  CFRelease(object.get());
  EXPECT_EQ(CFGetRetainCount(object.get()), 1);
  // The address has to be copied before the reset, since `get()` gives null afterwards and
  // releasing through the owner would be impossible.
  CFTypeRef freed = object.get();
  object.reset();
  CFRelease(freed);
  // Taking the reports also sets the misuse expected at the end to 0; without it TearDown would
  // fail the test for the misuse just caused.
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 1u);
  // For the CFBag row the text sought is "use of a CFBag already freed"; the rest of the report is
  // left open.
  EXPECT_NE(reports[0].find(std::string("use of a ") + GetParam().name + " already freed"), std::string::npos)
      << reports[0];
}

INSTANTIATE_TEST_SUITE_P(EveryType, ContentlessTypeTest, ::testing::ValuesIn(kTypeCases), NamedCase());

// `name` is the exact name of the retain function, because it is also the key given to CallCount
// and the text that the misuse report must contain before its "(".
struct RetainCase {
  const char* name;
  CFTypeID (*typeID)();
  // The Core Graphics functions each take their own reference type, so one pointer type cannot
  // hold them directly; RetainThrough gives them this common signature.
  CFTypeRef (*retain)(CFTypeRef);
};

// The function is a template argument and not a parameter, so each instantiation is a plain
// function whose address fits RetainCase::retain.
template <typename Ref, Ref (*Retain)(Ref)>
CFTypeRef RetainThrough(CFTypeRef object) {
  // CFTypeRef points to const, hence the const_cast; from a plain `void*` the static_cast reaches
  // any Ref, const or not. Nothing checks the object's type here, so a wrong object gets as far as
  // the function under test.
  return Retain(static_cast<Ref>(const_cast<void*>(object)));
}

const RetainCase kRetainCases[] = {
    {"CGColorSpaceRetain", CGColorSpaceGetTypeID, RetainThrough<CGColorSpaceRef, CGColorSpaceRetain>},
    {"CGColorRetain", CGColorGetTypeID, RetainThrough<CGColorRef, CGColorRetain>},
    {"CGImageRetain", CGImageGetTypeID, RetainThrough<CGImageRef, CGImageRetain>},
    {"CGLayerRetain", CGLayerGetTypeID, RetainThrough<CGLayerRef, CGLayerRetain>},
    {"CGPathRetain", CGPathGetTypeID, RetainThrough<CGPathRef, CGPathRetain>},
    {"CGDataConsumerRetain", CGDataConsumerGetTypeID, RetainThrough<CGDataConsumerRef, CGDataConsumerRetain>},
    {"CGDataProviderRetain", CGDataProviderGetTypeID, RetainThrough<CGDataProviderRef, CGDataProviderRetain>},
    {"CGContextRetain", CGContextGetTypeID, RetainThrough<CGContextRef, CGContextRetain>},
    {"CGFontRetain", CGFontGetTypeID, RetainThrough<CGFontRef, CGFontRetain>},
};

class CGRetainTest : public CFTest, public ::testing::WithParamInterface<RetainCase> {};

TEST_P(CGRetainTest, RetainsItsOwnTypeAndNothingElse) {
  Owned<CFTypeRef> own(CreateObjectOfType(GetParam().typeID()));
  // No row of the table retains a CFBag, so this object is the wrong type for each of them.
  Owned<CFTypeRef> other(CreateObjectOfType(CFBagGetTypeID()));
  ASSERT_TRUE(own && other);
  // Clears what came before, so that the count of 1 below stands for the single retain call.
  ResetCallCounts();
  EXPECT_EQ(GetParam().retain(own.get()), own.get());
  EXPECT_EQ(CFGetRetainCount(own.get()), 2);
  EXPECT_EQ(CallCount(GetParam().name), 1);
  // Balances the successful retain; otherwise the owner's release would leave one retain and
  // TearDown would count a live object.
  CFRelease(own.get());
  EXPECT_EQ(GetParam().retain(nullptr), nullptr);
  EXPECT_TRUE(TakeMisuseReports().empty()) << "NULL is no misuse";
  // A refused object gives NULL and keeps its count of 1, so no release may follow this call.
  EXPECT_EQ(GetParam().retain(other.get()), nullptr);
  EXPECT_EQ(CFGetRetainCount(other.get()), 1);
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(std::string(GetParam().name) + "("), std::string::npos) << reports[0];
  // The text stops before the name of the wanted type, which differs by row; the table has no
  // column for it.
  EXPECT_NE(reports[0].find("a CFBag where a "), std::string::npos) << reports[0];
}

INSTANTIATE_TEST_SUITE_P(EveryRetainFunction, CGRetainTest, ::testing::ValuesIn(kRetainCases), NamedCase());

}  // namespace
}  // namespace kzr::cf::testing
