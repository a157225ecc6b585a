// Short makers of property values for the tables of the snapshot tests.
#ifndef KZR_TESTS_SNAPSHOT_PROPERTY_MAKERS_H
#define KZR_TESTS_SNAPSHOT_PROPERTY_MAKERS_H

#include <snapshot/property_value.h>

#include <cstdint>
#include <string>
#include <utility>

namespace kzr::snapshot_test {

// Wraps plain values as PropertyValue, each maker's parameter type choosing the kind held, so
// calls nest in a table: Array({Integer(1), Unknown()}).
inline snapshot::PropertyValue Text(const std::string& text) { return snapshot::PropertyValue(text); }
inline snapshot::PropertyValue Integer(int64_t value) { return snapshot::PropertyValue(value); }
// Copies by length, so zero bytes inside the string are kept; a bare literal, though, ends at its
// first NUL when it becomes a std::string.
inline snapshot::PropertyValue Bytes(const std::string& bytes) {
  return snapshot::PropertyValue(snapshot::PropertyData{{bytes.begin(), bytes.end()}});
}
inline snapshot::PropertyValue Unknown() { return snapshot::PropertyValue(snapshot::PropertyUnknown{}); }
inline snapshot::PropertyValue Array(snapshot::PropertyArray elements) { return snapshot::PropertyValue(std::move(elements)); }
// The PropertySet wrapper is what tells a set from an array of the same members.
inline snapshot::PropertyValue Set(snapshot::PropertyArray members) { return snapshot::PropertyValue(snapshot::PropertySet{std::move(members)}); }
inline snapshot::PropertyValue Dictionary(snapshot::PropertyDictionary members) { return snapshot::PropertyValue(std::move(members)); }

}  // namespace kzr::snapshot_test

#endif
