// The Core Foundation values the registry makes and reads: property dictionaries, and the
// UTF-8 text of strings.
#ifndef KZR_IOKIT_CF_VALUES_H
#define KZR_IOKIT_CF_VALUES_H

#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace kzr::iokit {

// Returns a new empty dictionary with the CF-type callbacks that the caller owns, or NULL.
CFMutableDictionaryRef NewPropertyDictionary();

// Returns a new mutable dictionary the caller owns with the pairs of `properties`, every value
// built anew (CreateFreshCopy of the CF stand-in), or NULL.
CFMutableDictionaryRef FreshDictionaryCopy(CFDictionaryRef properties);

// The UTF-8 text of `value`; false when it is null, not a string or cannot be converted.
bool TextOfCFString(CFTypeRef value, std::string* text);

}  // namespace kzr::iokit

#endif
