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

}  // namespace

// Borrows `value`; returns a host value the caller owns, or nil.
REALobject GetCFTypeAsVariant(CFTypeRef value) {
  if (value == nullptr || value == kCFNull) return nullptr;
  const CFTypeID type = CFGetTypeID(value);
  for (const TypeConversion& conversion : kTypeConversions) {
    if (type == conversion.typeID()) return conversion.convert != nullptr ? conversion.convert(value) : nullptr;
  }
  return WrapCFValue(value);
}
