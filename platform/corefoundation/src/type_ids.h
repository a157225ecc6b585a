// The type IDs of the stand-in's object kinds: distinct small numbers. Type ID 1 is never given
// to a real type (callers treat it as "no type"); 0 is what CFGetTypeID answers for no object.
#ifndef KZR_CF_TYPE_IDS_H
#define KZR_CF_TYPE_IDS_H

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::cf {

enum BuiltInTypeID : CFTypeID {
  kNoTypeID = 0,
  kReservedTypeID = 1,
  kNullTypeID = 2,
  kBooleanTypeID = 3,
  kNumberTypeID = 4,
  kStringTypeID = 5,
  kArrayTypeID = 6,
  kDictionaryTypeID = 7,
  kDataTypeID = 8,
  kDateTypeID = 9,
  kURLTypeID = 10,
  kSetTypeID = 11,
  kFirstUnusedTypeID = 12,
};

// The types the stand-in knows by type ID alone: it holds no content for them, and their objects
// come only from the control call CreateObjectOfType. Each has the type-ID function of its name
// (CGImage: CGImageGetTypeID) and the ID kFirstContentlessTypeID + its place in this list.
#define KZR_CF_CONTENTLESS_TYPES(X)                                                                          \
  X(CFCharacterSet) X(CFBundle) X(CFBag) X(CFUUID) X(CFTimeZone) X(CFAttributedString) X(CFError)    \
  X(CGColorSpace) X(CGColor) X(CGImage) X(CGLayer) X(CGPath) X(CGDataConsumer) X(CGDataProvider)             \
  X(CGPSConverter) X(CGContext) X(CGEvent) X(CGEventSource) X(CGFont)                                         \
  X(CTFont) X(CTFontCollection) X(CTFrame) X(CTFramesetter) X(CTGlyphInfo) X(CTLine) X(CTParagraphStyle)     \
  X(CTRun) X(CTTypesetter) X(CTRunDelegate)

constexpr CFTypeID kFirstContentlessTypeID = 100;

enum ContentlessType : CFTypeID {
#define KZR_CF_CONTENTLESS_ENUMERATOR(name) k##name##Type,
  KZR_CF_CONTENTLESS_TYPES(KZR_CF_CONTENTLESS_ENUMERATOR)
#undef KZR_CF_CONTENTLESS_ENUMERATOR
  kContentlessTypeCount
};

constexpr CFTypeID TypeIDOf(ContentlessType type) { return kFirstContentlessTypeID + type; }

// The name of a contentless type ("CGImage"), or null for any other type ID.
const char* ContentlessTypeName(CFTypeID typeID);

}  // namespace kzr::cf

#endif
