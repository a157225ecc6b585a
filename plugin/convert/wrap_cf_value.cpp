// Choosing the sibling wrapper class of a CF value by its type: the ordered table of the family's
// types, each with its class and, for most Core Graphics types, the type's own retain function.
// The first row whose type ID matches decides; type ID 1 gives nil and every other type
// "CFObjectKZR".
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

#include "convert/cf_object_wrappers.h"

namespace {

// The retain function of a Core Graphics type, taking and giving a plain CF reference.
template <typename Ref, Ref (*Retain)(Ref)>
CFTypeRef RetainAs(CFTypeRef value) {
  return Retain(static_cast<Ref>(const_cast<void*>(value)));
}

struct WrapperRow {
  CFTypeID (*typeID)();
  const char* className;
  WrapperRetainFunction retain;  // set: NewCGObjectWrapper with it; null: NewCFObjectWrapper
};

const WrapperRow kWrapperRows[] = {
    {CGColorSpaceGetTypeID, "CGColorSpaceKZR", RetainAs<CGColorSpaceRef, CGColorSpaceRetain>},
    {CGColorGetTypeID, "CGColorKZR", RetainAs<CGColorRef, CGColorRetain>},
    {CGImageGetTypeID, "CGImageKZR", RetainAs<CGImageRef, CGImageRetain>},
    {CGLayerGetTypeID, "CGLayerKZR", RetainAs<CGLayerRef, CGLayerRetain>},
    {CGPathGetTypeID, "CGPathKZR", RetainAs<CGPathRef, CGPathRetain>},
    {CGDataConsumerGetTypeID, "CGDataConsumerKZR", RetainAs<CGDataConsumerRef, CGDataConsumerRetain>},
    {CGDataProviderGetTypeID, "CGDataProviderKZR", RetainAs<CGDataProviderRef, CGDataProviderRetain>},
    {CGPSConverterGetTypeID, "CGPSConverterKZR", CFRetain},
    {CGContextGetTypeID, "CGContextKZR", RetainAs<CGContextRef, CGContextRetain>},
    {CGEventGetTypeID, "CGEventKZR", nullptr},
    {CGEventSourceGetTypeID, "CGEventSourceKZR", nullptr},
    {CGFontGetTypeID, "CGFontKZR", RetainAs<CGFontRef, CGFontRetain>},
    {CFCharacterSetGetTypeID, "CFCharacterSetKZR", nullptr},
    {CFBundleGetTypeID, "CFBundleKZR", nullptr},
    {CFSetGetTypeID, "CFSetKZR", nullptr},
    {CFBagGetTypeID, "CFBagKZR", nullptr},
    {CFUUIDGetTypeID, "CFUUIDKZR", nullptr},
    {CFTimeZoneGetTypeID, "CFTimeZoneKZR", nullptr},
    {CFAttributedStringGetTypeID, "CFAttributedStringKZR", nullptr},
    {CFErrorGetTypeID, "CFErrorKZR", nullptr},
    {CTFontGetTypeID, "CTFontKZR", nullptr},
    {CTFontCollectionGetTypeID, "CTFontCollectionKZR", nullptr},
    {CTFrameGetTypeID, "CTFrameKZR", nullptr},
    {CTFramesetterGetTypeID, "CTFramesetterKZR", nullptr},
    {CTGlyphInfoGetTypeID, "CTGlyphInfoKZR", nullptr},
    {CTLineGetTypeID, "CTLineKZR", nullptr},
    {CTParagraphStyleGetTypeID, "CTParagraphStyleKZR", nullptr},
    {CTRunGetTypeID, "CTRunKZR", nullptr},
    {CTTypesetterGetTypeID, "CTTypesetterKZR", nullptr},
    {CTRunDelegateGetTypeID, "CTRunDelegateKZR", nullptr},
};

// The type ID that no wrapper is made for.
constexpr CFTypeID kUnwrappedTypeID = 1;

}  // namespace

// Returns a wrapper the caller owns; `value` stays the caller's.
REALobject WrapCFValue(CFTypeRef value) {
  if (value == nullptr) return nullptr;
  const CFTypeID type = CFGetTypeID(value);
  for (const WrapperRow& row : kWrapperRows) {
    if (row.typeID() != type) continue;
    return row.retain != nullptr ? NewCGObjectWrapper(row.className, value, row.retain)
                                 : NewCFObjectWrapper(row.className, value);
  }
  if (type == kUnwrappedTypeID) return nullptr;
  return NewCFObjectWrapper("CFObjectKZR", value);
}
