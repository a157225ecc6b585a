// GetCFTypeAsVariant: the value's type ID compared, in a fixed order, with those of the types
// converted here; the first match converts, and a value of any other type is wrapped.
#include "convert/cf_type_conversion.h"

#include "convert/cf_object_wrappers.h"
#include "convert/folder_items.h"
#include "convert/value_conversions.h"

namespace {

struct TypeConversion {
  CFTypeID (*typeID)();
  REALobject (*convert)(CFTypeRef value);  // null: the value converts to nil
};

// A file URL becomes the FolderItem of what it names, any other URL a String Variant of its text.
REALobject URLToHost(CFTypeRef value) { return FolderItemFromCFURL(static_cast<CFURLRef>(value)); }

const TypeConversion kTypeConversions[] = {
    {CFURLGetTypeID, URLToHost},
    {CFBooleanGetTypeID, BooleanToHost},
    {CFNumberGetTypeID, NumberToHost},
    {CFArrayGetTypeID, ArrayToHost},
    {CFNullGetTypeID, nullptr},
    {CFDictionaryGetTypeID, DictionaryToHost},
    {CFStringGetTypeID, StringToHost},
    {CFDataGetTypeID, DataToHost},
    {CFDateGetTypeID, DateToHost},
};
constexpr size_t kConversionCount = sizeof kTypeConversions / sizeof kTypeConversions[0];

// The type IDs of the table, asked of Core Foundation once: they do not change while the
// process runs.
struct ConvertedTypeIDs {
  CFTypeID ids[kConversionCount];
  ConvertedTypeIDs() {
    for (size_t i = 0; i < kConversionCount; ++i) ids[i] = kTypeConversions[i].typeID();
  }
};

}  // namespace

// Borrows `value`; returns a host value the caller owns, or nil.
REALobject GetCFTypeAsVariant(CFTypeRef value) {
  if (value == nullptr || value == kCFNull) return nullptr;
  static const ConvertedTypeIDs converted;
  const CFTypeID type = CFGetTypeID(value);
  for (size_t i = 0; i < kConversionCount; ++i) {
    if (type != converted.ids[i]) continue;
    return kTypeConversions[i].convert != nullptr ? kTypeConversions[i].convert(value) : nullptr;
  }
  return WrapCFValue(value);
}
