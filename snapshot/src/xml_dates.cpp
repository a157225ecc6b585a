// Reading the dates of an XML property list from their text.
#include "xml_dates.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kzr::snapshot {

namespace {

constexpr int64_t kSecondsFrom1970To2001 = 978307200;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, for any year.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Reads `digits` decimal digits at `at` (any number, at least one, when `digits` is 0).
bool Number(std::string_view text, size_t& at, size_t digits, int64_t& value) {
  const size_t start = at;
  value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && (digits == 0 || at - start < digits) && value < 1000000000) {
    value = value * 10 + (text[at++] - '0');
  }
  return at > start && (digits == 0 || at - start == digits);
}

bool Literal(std::string_view text, size_t& at, char c) { return at < text.size() && text[at++] == c; }

void SetDatesFrom(PropertyValue& value, const std::vector<std::optional<double>>& dates, size_t& next) {
  if (auto* date = value.As<PropertyDate>()) {
    if (next < dates.size() && dates[next]) date->secondsSince2001 = *dates[next];
    ++next;
  } else if (auto* array = value.As<PropertyArray>()) {
    for (PropertyValue& element : *array) SetDatesFrom(element, dates, next);
  } else if (auto* members = value.As<PropertyDictionary>()) {
    for (auto& member : *members) SetDatesFrom(member.second, dates, next);
  }
}

}  // namespace

std::optional<double> XmlDateSeconds(std::string_view text) {
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  at += negative;
  int64_t year, month, day, hour, minute, second;
  if (!Number(text, at, 0, year) || !Literal(text, at, '-') || !Number(text, at, 2, month) || !Literal(text, at, '-') ||
      !Number(text, at, 2, day) || !Literal(text, at, 'T') || !Number(text, at, 2, hour) || !Literal(text, at, ':') ||
      !Number(text, at, 2, minute) || !Literal(text, at, ':') || !Number(text, at, 2, second)) {
    return std::nullopt;
  }
  double fraction = 0;
  if (at < text.size() && text[at] == '.') {
    const size_t start = at;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {}
    fraction = std::strtod(std::string(text.substr(start, at - start)).c_str(), nullptr);
  }
  if (at + 1 != text.size() || text[at] != 'Z' || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 60) {
    return std::nullopt;
  }
  const int64_t days = DaysFromCivil(negative ? -year : year, month, day);
  const int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - kSecondsFrom1970To2001;
  return static_cast<double>(seconds) + fraction;
}

std::vector<std::optional<double>> XmlDates(std::string_view xml) {
  std::vector<std::optional<double>> dates;
  constexpr std::string_view kOpen = "<date>", kClose = "</date>";
  for (size_t at = xml.find(kOpen); at != std::string_view::npos; at = xml.find(kOpen, at + 1)) {
    const size_t start = at + kOpen.size();
    const size_t end = xml.find(kClose, start);
    if (end == std::string_view::npos) break;
    std::string_view text = xml.substr(start, end - start);
    const size_t first = text.find_first_not_of(" \t\r\n");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
    dates.push_back(XmlDateSeconds(text));
  }
  return dates;
}

void SetDates(PropertyValue& value, const std::vector<std::optional<double>>& dates) {
  size_t next = 0;
  SetDatesFrom(value, dates, next);
}

}  // namespace kzr::snapshot
