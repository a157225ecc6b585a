// Core Foundation values of the neutral property tree (in kzr_snapshot, which links the Core
// Foundation stand-in): what the installer puts in the registry, and what a view makes of the
// properties a text dump showed at one place.
#ifndef KZR_SNAPSHOT_CF_PROPERTY_VALUES_H
#define KZR_SNAPSHOT_CF_PROPERTY_VALUES_H

#include <snapshot/property_value.h>

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::snapshot {

// Returns a new CF value that the caller owns (one retain): CFString, CFNumber (an integer in
// the smallest of SInt8, SInt16, SInt32 and SInt64 that holds it; a real as Float64),
// CFBoolean, CFData, CFDate, CFArray, CFDictionary or CFSet (its members in the model's order),
// recursively; kCFNull for a value the snapshot does not show. NULL when CF fails to make it.
CFTypeRef CreateCFValue(const PropertyValue& value);
// Returns a new dictionary the caller owns, members in the tree's order.
CFDictionaryRef CreateCFDictionary(const PropertyDictionary& dictionary);

}  // namespace kzr::snapshot

#endif
