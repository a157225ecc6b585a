// Core Foundation property-list values as host values: the one conversion that every property
// value, dictionary key and array element goes through.
#ifndef KZR_PLUGIN_CONVERT_CF_TYPE_CONVERSION_H
#define KZR_PLUGIN_CONVERT_CF_TYPE_CONVERSION_H

#include <CoreFoundation/CoreFoundation.h>

#include "frame/host_abi.h"

// Borrows `value` (null allowed); returns a host value with one lock that the caller owns, or
// nil: a Variant for booleans, numbers and strings, a Date, a MemoryBlock, a host array or a
// Dictionary (converted recursively), a FolderItem for file URLs (a String Variant of the URL's
// text where no FolderItem can be had), a sibling wrapper for any other type. Null, kCFNull, containers nested too deep and what the host cannot make give nil.
REALobject GetCFTypeAsVariant(CFTypeRef value);

#endif
