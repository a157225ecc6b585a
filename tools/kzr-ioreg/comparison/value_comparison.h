// Two property lists compared down to the members that differ: where a value is a Dictionary on
// both sides, its members by key; an array on both sides, its elements, aligned on the longest
// run of equal elements so that one added or removed element shifts none of the others; a set
// (a CFSetKZR wrapper, read through the set it wraps) on both sides, its members as members of a
// set. Anywhere else a value that differs is one change, whole: a scalar's old and new value, or
// both whole values where the kind changes.
#ifndef KZR_TOOLS_KZR_IOREG_COMPARISON_VALUE_COMPARISON_H
#define KZR_TOOLS_KZR_IOREG_COMPARISON_VALUE_COMPARISON_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <vector>

#include "reader/received_value.h"

namespace kzr::ioreg {

// One step of a key path: a Dictionary's key, or an array's index (in the array of the side the
// change shows: A's for a removed element, B's otherwise).
struct KeyStep {
  const ReceivedValue* key = nullptr;  // null for an index
  size_t index = 0;
};

// A member (or a property) that differs, its values borrowed from the compared lists.
struct ValueChange {
  enum class Kind { kRemoved, kAdded, kChanged };
  Kind kind = Kind::kChanged;
  std::vector<KeyStep> keyPath;          // from the property's key down
  const ReceivedValue* before = nullptr;  // removed, changed: the value in A
  const ReceivedValue* after = nullptr;   // added, changed: the value in B
  // Removed or added from a set at the key path: the member (borrowed from the set that
  // `before` or `after` wraps); null for every other change.
  CFTypeRef member = nullptr;
};

// The changes from `before` to `after`, two Dictionaries (anything else counts as one without
// pairs), in the order of the keys' text and the elements' positions.
std::vector<ValueChange> CompareProperties(const ReceivedValue& before, const ReceivedValue& after, Precision precision);

}  // namespace kzr::ioreg

#endif
