// What the browser's JSON must say a property value is, worked out on the test side from a
// snapshot's own property tree by the rules host code receives values under, apart from the
// browser's writer: an empty string and empty data give null, integers that fit 32 bits give
// {"Integer": n} and others {"Int64": n}, reals {"Double": x} ("nan", "inf", "-inf" as texts),
// booleans {"Boolean": b}, data {"MemoryBlock": "hex"}, dates {"Date": "YYYY-MM-DD hh:mm:ss"} in
// GMT, arrays {"Array": [...]} and dictionaries {"Dictionary": [[key, value], ...]}.
#ifndef KZR_TESTS_BROWSER_EXPECTED_VALUES_H
#define KZR_TESTS_BROWSER_EXPECTED_VALUES_H

#include <nlohmann/json.hpp>
#include <snapshot/property_value.h>

namespace kzr::browser_test {

nlohmann::json ExpectedHostValue(const snapshot::PropertyValue& value);

// The value with every Dictionary's pairs in one order (sorted by their JSON text), so that two
// values compare whole whatever order their Dictionaries came in.
nlohmann::json CanonicalValue(const nlohmann::json& value);

}  // namespace kzr::browser_test

#endif
