// A property list that holds every kind of value a registry entry can carry, as the sweeps'
// scenario reads it through Properties: booleans, numbers of every width, strings (short, long,
// empty, not ASCII), data, dates, nested arrays and dictionaries (empty ones too), CFNull, a key
// that is no string, file URLs to what exists and what does not, a URL of another scheme, and
// the types that reach host code as sibling wrappers or as nil.
#ifndef KZR_TESTS_SWEEPS_EVERY_VALUE_H
#define KZR_TESTS_SWEEPS_EVERY_VALUE_H

#include <CoreFoundation/CoreFoundation.h>

#include <string>

namespace sweeps {

// Returns a new dictionary the caller owns. Its file URLs name, inside `folder` (an existing
// folder), the file "notes.txt" and the folder "sub", which must exist, and "café.txt" and
// "gone/x.txt", which must not; and the file "caf\xE9" (a name that is not UTF-8) inside
// `deepFolder`, whose path is too long for a POSIX path buffer, so that only its FSSpec leads
// to a FolderItem. Neither path may hold characters that a URL escapes.
CFDictionaryRef NewEveryValueProperties(const std::string& folder, const std::string& deepFolder);

}  // namespace sweeps

#endif
