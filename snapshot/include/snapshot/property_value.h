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

// A value that the snapshot shows as nothing: the registry held one there (ioreg prints nothing
// for a value it cannot print), but the snapshot does not say which. Installed as kCFNull.
struct PropertyUnknown {
  bool operator==(const PropertyUnknown&) const = default;
};

using PropertyArray = std::vector<PropertyValue>;

// A set, its members in the order the snapshot shows them (ioreg prints a set in brackets).
// Installed as a CFSet that keeps that order.
struct PropertySet {
  PropertyArray members;
  bool operator==(const PropertySet&) const = default;
};
// Members in the order the file gives them; keys are UTF-8.
using PropertyDictionary = std::vector<std::pair<std::string, PropertyValue>>;

// One value: UTF-8 text, an integer as its 64-bit pattern (a negative number as two's
// complement, so that -1 and 18446744073709551615 are one value, as they are in the registry's
// 64-bit numbers), a real, a boolean, data, a date, an array, a dictionary, a set, or a value the
// snapshot does not show.
struct PropertyValue {
  std::variant<std::string, int64_t, double, bool, PropertyData, PropertyDate, PropertyArray, PropertyDictionary, PropertySet,
               PropertyUnknown>
      value;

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
