// Writing property values as `ioreg -l` text prints them.
#include "text_value_writer.h"

#include <snapshot/data_as_text.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kzr::snapshot {

namespace {

// The fewest significant digits that read back as `value`, with a "." where it would read as an integer.
std::string RealText(double value) {
  char text[40] = {};
  // 17 significant digits are enough for any double. 0.1 stops at one digit; NaN equals nothing,
  // itself included, so it runs through all and keeps its last text.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  std::string out = text;
  // 12 becomes "12.0", while 100 already reads back from one digit as "1e+02" and stays so.
  if (std::isfinite(value) && out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

// Data as ioreg prints it: texts as they are, apart by "," (the NULs after the last left out), or hex.
std::string DataText(const std::vector<uint8_t>& bytes) {
  std::string out = "<";
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (IsShownAsTexts(all)) {
    out += '"';
    for (char c : ShownBytes(all)) out += c == '\0' ? std::string("\",\"") : std::string(1, c);
    return out + "\">";
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  for (uint8_t byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
  return out + ">";
}

std::string ElementsText(const PropertyArray& elements) {
  std::string out;
  for (const PropertyValue& element : elements) out += (out.empty() ? "" : ",") + TextOfValue(element);
  return out;
}

std::string ContainerText(const PropertyValue& value) {
  if (const auto* array = value.As<PropertyArray>()) return "(" + ElementsText(*array) + ")";
  if (const auto* set = value.As<PropertySet>()) return "[" + ElementsText(set->members) + "]";
  std::string out;
  for (const auto& [key, member] : *value.As<PropertyDictionary>()) {
    out += (out.empty() ? "\"" : ",\"") + key + "\"=" + TextOfValue(member);
  }
  return "{" + out + "}";
}

}  // namespace

std::string TextOfValue(const PropertyValue& value) {
  if (const auto* text = value.As<std::string>()) return "\"" + *text + "\"";
  if (const auto* integer = value.As<int64_t>()) return std::to_string(*integer);
  if (const auto* real = value.As<double>()) return RealText(*real);
  if (const auto* boolean = value.As<bool>()) return *boolean ? "Yes" : "No";
  if (const auto* data = value.As<PropertyData>()) return DataText(data->bytes);
  if (const auto* date = value.As<PropertyDate>()) return "<date " + RealText(date->secondsSince2001) + ">";
  if (value.Is<PropertyUnknown>()) return "";
  return ContainerText(value);
}

// Counts characters, not bytes, and keeps width columns with the "$" included: at width 5 "abcde"
// stays whole and "abcdef" becomes "abcd$". A width of 0 means no clipping.
std::string ClippedLine(std::string_view line, unsigned width) {
  if (width == 0) return std::string(line);
  size_t columns = 0;
  size_t cut = 0;  // where the width-th column starts
  for (size_t i = 0; i < line.size(); ++i) {
    // UTF-8 continuation bytes open no column, so the cut falls at the start of a character and
    // never splits one.
    if ((static_cast<uint8_t>(line[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (++columns == width) cut = i;
    // Only a column past the width proves the line too long, by which time cut is already set.
    if (columns > width) return std::string(line.substr(0, cut)) + "$";
  }
  return std::string(line);
}

}  // namespace kzr::snapshot
