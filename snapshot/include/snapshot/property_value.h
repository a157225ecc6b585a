// The neutral property tree of the snapshot model: one entry's property table, or one value in
// it, as a snapshot file gives it, independent of any plist library and of Core Foundation.
#ifndef KZR_SNAPSHOT_PROPERTY_VALUE_H
#define KZR_SNAPSHOT_PROPERTY_VALUE_H

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace kzr::snapshot {

struct PropertyValue;

// Bytes of a data value (kept apart from text).
struct PropertyData {
  std::vector<uint8_t> bytes;
  bool operator==(const PropertyData&) const = default;
};

// A point in time, in seconds since 2001-01-01 00:00:00 GMT.
struct PropertyDate {
  double secondsSince2001 = 0;
  bool operator==(const PropertyDate&) const = default;
};

using PropertyArray = std::vector<PropertyValue>;
// Members in the order the file gives them; keys are UTF-8.
using PropertyDictionary = std::vector<std::pair<std::string, PropertyValue>>;

// One value: UTF-8 text, a signed 64-bit integer (unsigned values above INT64_MAX keep their
// bit pattern), a real, a boolean, data, a date, an array or a dictionary.
struct PropertyValue {
  std::variant<std::string, int64_t, double, bool, PropertyData, PropertyDate, PropertyArray, PropertyDictionary> value;

  PropertyValue() : value(PropertyDictionary{}) {}
  template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, PropertyValue>)
  explicit PropertyValue(T&& content) : value(std::forward<T>(content)) {}

  template <typename T>
  bool Is() const { return std::holds_alternative<T>(value); }
  template <typename T>
  const T* As() const { return std::get_if<T>(&value); }
  template <typename T>
  T* As() { return std::get_if<T>(&value); }

  bool operator==(const PropertyValue& other) const { return value == other.value; }
};

// The member `key` of a dictionary, or null.
const PropertyValue* FindMember(const PropertyDictionary& dictionary, const std::string& key);

}  // namespace kzr::snapshot

#endif
