// Writing Core Foundation values as XML property list elements.
#include "ioreg/xml_value.h"

#include "reader/cf_elements.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace kzr::ioreg {

// Turns Core Foundation values into lines of XML property list text, appended to a string the
// caller owns. AppendXmlValue picks a writer by type ID, and the array and dictionary writers call
// it again for their members, one tab deeper. HasXmlForm screens those members by type beforehand,
// so a container with nothing to write becomes a single empty tag. No function here writes the
// head or the tail.
const char kXmlPlistHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
const char kXmlPlistTail[] = "</plist>\n";

namespace {

constexpr size_t kBase64LineLength = 76;

void Indent(std::string& out, unsigned depth) { out.append(depth, '\t'); }

void AppendEscaped(std::string& out, std::string_view text) {
  // Each input character is looked at once, so the "&" of an inserted "&lt;" is not escaped again.
  // The bytes of multi-byte UTF-8 characters match none of the three and pass through unchanged.
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
}

void AppendElement(std::string& out, const char* tag, std::string_view text, unsigned depth) {
  Indent(out, depth);
  out += '<';
  out += tag;
  out += '>';
  AppendEscaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

std::string Base64(const UInt8* bytes, size_t length) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (size_t i = 0; i < length; i += 3) {
    // Three bytes are packed into 24 bits and read out as four 6-bit indexes. Missing bytes at the
    // end count as zero and their characters become "=". The single byte 0x4D gives 0x4D0000,
    // indexes 19 and 16, and so "TQ==".
    const uint32_t group = (uint32_t{bytes[i]} << 16) | (i + 1 < length ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (i + 2 < length ? uint32_t{bytes[i + 2]} : 0);
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += i + 1 < length ? kAlphabet[(group >> 6) & 63] : '=';
    text += i + 2 < length ? kAlphabet[group & 63] : '=';
  }
  return text;
}

void AppendData(std::string& out, CFDataRef data, unsigned depth) {
  const std::string text = Base64(CFDataGetBytePtr(data), static_cast<size_t>(CFDataGetLength(data)));
  AppendXmlTag(out, "<data>", depth);
  // The line length is a multiple of four, so no base64 group is split across lines. 60 bytes make
  // 80 characters, written as lines of 76 and 4. Empty data leaves just the two tags.
  for (size_t at = 0; at < text.size(); at += kBase64LineLength) {
    Indent(out, depth);
    out.append(text, at, kBase64LineLength);
    out += '\n';
  }
  AppendXmlTag(out, "</data>", depth);
}

// Days since 1970-01-01 as a civil date (proleptic Gregorian).
void CivilDate(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  // Moves day 0 to 0000-03-01. With years starting in March, the leap day is the last day of its
  // year and needs no special case.
  days += 719468;
  // Integer division truncates toward zero, so negative days are lowered first to round down. That
  // keeps dayOfEra within 0 to 146096, the days of a 400-year cycle.
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Counts months from March, with 153 days to each run of five. For 1970-01-01 dayOfYear is 306,
  // so shifted is 10, the day is 1, the month is 1, and the year goes up by one because January
  // belongs to the March year before.
  const int64_t shifted = (5 * dayOfYear + 2) / 153;
  day = static_cast<unsigned>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  month = static_cast<unsigned>(shifted < 10 ? shifted + 3 : shifted - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

// "YYYY-MM-DDThh:mm:ssZ" of seconds since 2001-01-01 00:00:00 UTC, whole seconds.
std::string DateText(double secondsSince2001) {
  constexpr int64_t kSeconds1970To2001 = 978307200;
  // Rounds down rather than toward zero, so half a second before 2001 falls in
  // 2000-12-31T23:59:59Z.
  const int64_t seconds = static_cast<int64_t>(std::floor(secondsSince2001)) + kSeconds1970To2001;
  // Rounds down as well, so that inDay stays within 0 to 86399: second -1 is day -1 with 86399
  // seconds, 23:59:59 on 1969-12-31.
  const int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const int64_t inDay = seconds - days * 86400;
  int64_t year = 0;
  unsigned month = 0, day = 0;
  CivilDate(days, year, month, day);
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02u:%02u:%02uZ", static_cast<long long>(year), month, day,
                static_cast<unsigned>(inDay / 3600), static_cast<unsigned>(inDay / 60 % 60), static_cast<unsigned>(inDay % 60));
  return text;
}

void AppendNumber(std::string& out, CFNumberRef number, unsigned depth) {
  if (!CFNumberIsFloatType(number)) {
    int64_t integer = 0;
    CFNumberGetValue(number, kCFNumberSInt64Type, &integer);
    return AppendXmlInteger(out, integer, depth);
  }
  double real = 0;
  CFNumberGetValue(number, kCFNumberFloat64Type, &real);
  char text[64];
  // Without a format or precision, to_chars gives the shortest text that reads back as the same
  // double, whatever the locale. It adds no terminating null, so the length has to come from the
  // returned pointer.
  const auto written = std::to_chars(text, text + sizeof text, real);
  AppendElement(out, "real", std::string_view(text, static_cast<size_t>(written.ptr - text)), depth);
}

// An array's elements or a set's members, as an array.
void AppendArray(std::string& out, const std::vector<const void*>& elements, unsigned depth) {
  // An array whose elements all lack an XML form is written like an empty one. In a mixed array
  // those elements are skipped, so the later ones move up in position.
  const bool any = std::any_of(elements.begin(), elements.end(), HasXmlForm);
  if (!any) return AppendXmlTag(out, "<array/>", depth);
  AppendXmlTag(out, "<array>", depth);
  for (const void* element : elements) AppendXmlValue(out, element, depth + 1);
  AppendXmlTag(out, "</array>", depth);
}

using Members = std::vector<std::pair<std::string, CFTypeRef>>;

// Runs once per dictionary member. A member is dropped whole if its key is not text or its value
// has no form. The values are kept without a retain, so the dictionary must outlive the list.
void CollectMember(const void* key, const void* value, void* context) {
  std::string text;
  if (CFGetTypeID(key) != CFStringGetTypeID() || !Utf8Text(static_cast<CFStringRef>(key), text)) return;
  if (HasXmlForm(value)) static_cast<Members*>(context)->emplace_back(std::move(text), value);
}

void AppendDictionary(std::string& out, CFDictionaryRef dictionary, unsigned depth) {
  Members members;
  CFDictionaryApplyFunction(dictionary, CollectMember, &members);
  if (members.empty()) return AppendXmlTag(out, "<dict/>", depth);
  // A CFDictionary promises no order of its members, so sorting makes the output repeatable. Keys
  // compare by their UTF-8 bytes, which puts "Zone" before "alpha".
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  AppendXmlTag(out, "<dict>", depth);
  for (const auto& [key, value] : members) {
    AppendXmlKey(out, key, depth + 1);
    AppendXmlValue(out, value, depth + 1);
  }
  AppendXmlTag(out, "</dict>", depth);
}

}  // namespace

bool Utf8Text(CFStringRef text, std::string& utf8) {
  // The maximum size leaves out the terminating null, hence the 1 added. If the size cannot be
  // represented, the call returns -1 and the sum is 0, so the buffer still gets one byte.
  const CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(text), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 1));
  if (!CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8)) return false;
  utf8 = buffer.data();
  return true;
}

bool HasXmlForm(CFTypeRef value) {
  if (value == nullptr) return false;
  const CFTypeID type = CFGetTypeID(value);
  return type == CFStringGetTypeID() || type == CFNumberGetTypeID() || type == CFBooleanGetTypeID() || type == CFDataGetTypeID() ||
         type == CFDateGetTypeID() || type == CFArrayGetTypeID() || type == CFSetGetTypeID() || type == CFDictionaryGetTypeID();
}

void AppendXmlValue(std::string& out, CFTypeRef value, unsigned depth) {
  if (!HasXmlForm(value)) return;
  const CFTypeID type = CFGetTypeID(value);
  std::string text;
  if (type == CFStringGetTypeID()) {
    if (Utf8Text(static_cast<CFStringRef>(value), text)) AppendXmlString(out, text, depth);
  } else if (type == CFNumberGetTypeID()) {
    AppendNumber(out, static_cast<CFNumberRef>(value), depth);
  } else if (type == CFBooleanGetTypeID()) {
    AppendXmlTag(out, CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "<true/>" : "<false/>", depth);
  } else if (type == CFDataGetTypeID()) {
    AppendData(out, static_cast<CFDataRef>(value), depth);
  } else if (type == CFDateGetTypeID()) {
    AppendElement(out, "date", DateText(CFDateGetAbsoluteTime(static_cast<CFDateRef>(value))), depth);
  } else if (type == CFArrayGetTypeID() || type == CFSetGetTypeID()) {
    AppendArray(out, ElementsOf(value), depth);
  } else {
    // Only a dictionary is left of the types HasXmlForm lets through. A type added there needs its
    // own branch above, or it would be cast to a dictionary here.
    AppendDictionary(out, static_cast<CFDictionaryRef>(value), depth);
  }
}

void AppendXmlKey(std::string& out, std::string_view key, unsigned depth) { AppendElement(out, "key", key, depth); }

void AppendXmlString(std::string& out, std::string_view text, unsigned depth) { AppendElement(out, "string", text, depth); }

void AppendXmlInteger(std::string& out, int64_t integer, unsigned depth) {
  AppendElement(out, "integer", std::to_string(integer), depth);
}

void AppendXmlTag(std::string& out, const char* tag, unsigned depth) {
  Indent(out, depth);
  out += tag;
  out += '\n';
}

}  // namespace kzr::ioreg
