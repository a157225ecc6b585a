// The types known by type ID alone: their type-ID functions, their names, and the Core Graphics
// retain functions, which (as Core Graphics does) give NULL for NULL and otherwise retain like
// CFRetain, reporting an object of another type as misuse.
#include <CoreGraphics/CoreGraphics.h>
#include <CoreText/CoreText.h>

#include "calls.h"
#include "object.h"
#include "type_ids.h"

namespace kzr::cf {
namespace {

const char* const kContentlessTypeNames[] = {
#define KZR_CF_CONTENTLESS_NAME(name) #name,
    KZR_CF_CONTENTLESS_TYPES(KZR_CF_CONTENTLESS_NAME)
#undef KZR_CF_CONTENTLESS_NAME
};
static_assert(sizeof kContentlessTypeNames / sizeof kContentlessTypeNames[0] == kContentlessTypeCount);

// Returns `ref` with one retain more for the caller; NULL for NULL, and NULL after a report when
// `ref` is no live object of the type `typeID`.
void* RetainOfType(const void* ref, CFTypeID typeID, const char* function) {
  if (!ref) return nullptr;
  Object* live = Resolve(ref, function);
  if (!live) return nullptr;
  if (live->type->typeID != typeID) {
    ReportMisuse(function, ref, "a %s where a %s belongs", live->type->name, ContentlessTypeName(typeID));
    return nullptr;
  }
  Retain(live);
  return const_cast<void*>(ref);
}

}  // namespace

const char* ContentlessTypeName(CFTypeID typeID) {
  if (typeID < kFirstContentlessTypeID || typeID - kFirstContentlessTypeID >= kContentlessTypeCount) return nullptr;
  return kContentlessTypeNames[typeID - kFirstContentlessTypeID];
}

}  // namespace kzr::cf

extern "C" {

#define KZR_CF_CONTENTLESS_TYPE_ID_FUNCTION(name) \
  KZR_CF_GET_TYPE_ID_FUNCTION(name##GetTypeID, kzr::cf::TypeIDOf(kzr::cf::k##name##Type))
KZR_CF_CONTENTLESS_TYPES(KZR_CF_CONTENTLESS_TYPE_ID_FUNCTION)
#undef KZR_CF_CONTENTLESS_TYPE_ID_FUNCTION

// Each returns its argument with one retain more that the caller owns.
#define KZR_CG_RETAIN_FUNCTION(name)                                                                      \
  name##Ref name##Retain(name##Ref object) {                                                            \
    KZR_CF_CALL();                                                                                      \
    return static_cast<name##Ref>(                                                                      \
        kzr::cf::RetainOfType(object, kzr::cf::TypeIDOf(kzr::cf::k##name##Type), __func__)); \
  }
KZR_CG_RETAIN_FUNCTION(CGColorSpace)
KZR_CG_RETAIN_FUNCTION(CGColor)
KZR_CG_RETAIN_FUNCTION(CGImage)
KZR_CG_RETAIN_FUNCTION(CGLayer)
KZR_CG_RETAIN_FUNCTION(CGPath)
KZR_CG_RETAIN_FUNCTION(CGDataConsumer)
KZR_CG_RETAIN_FUNCTION(CGDataProvider)
KZR_CG_RETAIN_FUNCTION(CGContext)
KZR_CG_RETAIN_FUNCTION(CGFont)
#undef KZR_CG_RETAIN_FUNCTION

}  // extern "C"
