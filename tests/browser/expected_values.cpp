// The expected host values of snapshot properties, and their canonical order.
#include "expected_values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kzr::browser_test {
namespace {

using nlohmann::json;
using snapshot::PropertyValue;

// Builds the expected JSON for a property tree by recursion, choosing the form by the type each
// value holds. Every result except null is an object with one member, the kind, made here.
// CanonicalValue relies on that shape to recognise Arrays and Dictionaries in any such JSON and to
// put the pairs in a fixed order.
json Kinded(const char* kind, json content) { return json{{kind, std::move(content)}}; }

// The Gregorian date and time in GMT of whole seconds since 1970 (days from civil dates, run
// backwards), without the C library's time_t, which is 32 bits here.
std::string GmtText(int64_t unixSeconds) {
  // Division truncates toward zero, so times before 1970 are shifted first to round down: -1 gives
  // day -1 and second 86399, which is 1969-12-31 23:59:59.
  const int64_t days = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400;
  const int64_t secondOfDay = unixSeconds - days * 86400;
  // Counts days from 1 March of year 0. Years that begin in March have the leap day at their end,
  // which keeps the month arithmetic regular. Day 0 gives era 4, year 369 of the era, day 306 and
  // shifted month 10, hence 1970-01-01.
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * shifted + 2) / 5 + 1;
  const int64_t month = shifted < 10 ? shifted + 3 : shifted - 9;
  // January and February belong to the March-based year before, so they add one.
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[128];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(secondOfDay / 3600),
                static_cast<long long>(secondOfDay / 60 % 60), static_cast<long long>(secondOfDay % 60));
  return text;
}

json Real(double value) {
  // JSON has no number for these; the library would write them as null.
  if (std::isnan(value)) return Kinded("Double", "nan");
  if (std::isinf(value)) return Kinded("Double", value > 0 ? "inf" : "-inf");
  return Kinded("Double", value);
}

json Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
  return Kinded("MemoryBlock", hex);
}

json Integer(int64_t value) {
  // 2147483647 is still an Integer, 2147483648 an Int64.
  const bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
  return Kinded(fits ? "Integer" : "Int64", value);
}

json Text(const std::string& text) { return text.empty() ? json(nullptr) : Kinded("String", text); }

}  // namespace

json ExpectedHostValue(const PropertyValue& value) {
  if (const auto* text = value.As<std::string>()) return Text(*text);
  if (const auto* number = value.As<int64_t>()) return Integer(*number);
  if (const auto* real = value.As<double>()) return Real(*real);
  if (const auto* flag = value.As<bool>()) return Kinded("Boolean", *flag);
  if (const auto* data = value.As<snapshot::PropertyData>()) return data->bytes.empty() ? json(nullptr) : Hex(data->bytes);
  if (const auto* date = value.As<snapshot::PropertyDate>()) {
    return Kinded("Date", GmtText(static_cast<int64_t>(std::floor(date->secondsSince2001)) + 978307200));
  }
  if (const auto* array = value.As<snapshot::PropertyArray>()) {
    json items = json::array();
    for (const PropertyValue& item : *array) items.push_back(ExpectedHostValue(item));
    return Kinded("Array", items);
  }
  if (value.Is<snapshot::PropertySet>()) return Kinded("Wrapper", "CFSetKZR");
  if (value.Is<snapshot::PropertyUnknown>()) return json(nullptr);
  json pairs = json::array();
  for (const auto& [key, item] : *value.As<snapshot::PropertyDictionary>()) pairs.push_back({Text(key), ExpectedHostValue(item)});
  return Kinded("Dictionary", pairs);
}

json CanonicalValue(const json& value) {
  if (!value.is_object() || value.size() != 1) return value;
  const std::string kind = value.begin().key();
  const json& content = value.begin().value();
  if (kind == "Array") {
    json items = json::array();
    for (const json& item : content) items.push_back(CanonicalValue(item));
    return Kinded("Array", std::move(items));
  }
  if (kind != "Dictionary" || !content.is_array()) return value;
  // Pairs sorted by their text, each pair's text made once (not once per comparison).
  std::vector<std::pair<std::string, json>> pairs;
  for (const json& pair : content) {
    json canonical = json::array();
    canonical.push_back(CanonicalValue(pair.at(0)));
    canonical.push_back(CanonicalValue(pair.at(1)));
    std::string text = canonical.dump();
    pairs.emplace_back(std::move(text), std::move(canonical));
  }
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  json sorted = json::array();
  for (auto& pair : pairs) sorted.push_back(std::move(pair.second));
  return Kinded("Dictionary", std::move(sorted));
}

}  // namespace kzr::browser_test
