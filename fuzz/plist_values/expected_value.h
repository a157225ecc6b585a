// What GetCFTypeAsVariant gives host code for each Core Foundation value of a property list,
// held against what host code received: booleans, numbers (Double for reals, Integer up to 4
// bytes, else Int64), strings (their UTF-8 up to the first U+0000; nil when that is empty), data
// (a MemoryBlock of the bytes; nil when empty or too large for one), Dates of the same fields,
// arrays element by element, Dictionaries pair by pair (keys converted like values, a repeated
// key keeping the last value), nil for CFNull and for containers nested beyond the bound; a URL
// a FolderItem or its text; any other type a sibling wrapper holding the value, or nil.
#ifndef KZR_FUZZ_PLIST_VALUES_EXPECTED_VALUE_H
#define KZR_FUZZ_PLIST_VALUES_EXPECTED_VALUE_H

#include <CoreFoundation/CoreFoundation.h>

#include <string>

#include "api/host.h"

namespace kzr::fuzz {

// "" when `value` is what the conversion of `expected` gives at nesting `level` (the Dictionary
// of a node's Properties is level 1); otherwise what differs, with the path to it.
std::string Mismatch(host::Host& host, CFTypeRef expected, const host::ObjectRef& value, int level);

}  // namespace kzr::fuzz

#endif
