// Turning a property list, binary or XML, into the neutral property tree.
#ifndef KZR_SNAPSHOT_PLIST_VALUES_H
#define KZR_SNAPSHOT_PLIST_VALUES_H

#include "binary_plist.h"

#include <snapshot/property_value.h>

#include <string_view>

namespace kzr::snapshot {

// Values nested deeper than this are refused (a property list that contains itself, too).
inline constexpr unsigned kMaxValueDepth = 512;

// The value of object `ref` of a binary property list: sets as arrays, a UID as the dictionary
// {"CF$UID" = n}. Refuses null, non-text dictionary keys, a container that contains itself,
// nesting beyond kMaxValueDepth and lists whose shared objects would expand to more than 32
// values per stored object. Raises SnapshotError.
PropertyValue BinaryPlistValue(const BinaryPlist& plist, ObjectRef ref);

// The top value of a whole property list, binary or XML. Raises SnapshotError, "not a property
// list" when the bytes are neither.
PropertyValue ParsePropertyList(std::string_view bytes);

}  // namespace kzr::snapshot

#endif
