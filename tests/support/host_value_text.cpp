// Writing host values out, recursively through arrays and Dictionaries, and raised exceptions.
#include "support/host_value_text.h"

#include <cstdio>

#include "strings/host_string.h"

namespace kzr {
namespace {

using host::ObjectRef;
using host::Value;

// Seventeen significant digits tell any two different doubles apart, so 0.1 is written
// 0.10000000000000001, while 1.5 stays 1.5 and 2.0 becomes 2.
std::string Real(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// The high four bits come first: byte 0x68 gives digit 6, then digit 8.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

// The widths are minimums that pad with zeros, so January is written 01. Each part is read from
// the host as a property of the date object.
std::string DateText(host::Host& host, const ObjectRef& date) {
  auto field = [&](const char* name) { return host.GetProperty(date, name).integer(); };
  char text[80];
  std::snprintf(text, sizeof text, "Date %04d-%02d-%02d %02d:%02d:%02d", field("Year"), field("Month"), field("Day"),
                field("Hour"), field("Minute"), field("Second"));
  return text;
}

// The separator goes in once `text` holds something, so `write` must return a non-empty text for
// each item, as HostValueText does.
template <typename Items, typename Write>
std::string Joined(const Items& items, Write write) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ", ") + write(item);
  return text;
}

}  // namespace

std::string EncodingName(uint32_t encoding) {
  switch (encoding) {
    case host::kEncodingUTF8: return "UTF-8";
    case host::kEncodingASCII: return "ASCII";
    case host::kEncodingMacRoman: return "Mac Roman";
    case host::kEncodingISOLatin1: return "ISO Latin 1";
    case host::kEncodingWindowsLatin1: return "Windows Latin 1";
    case host::kEncodingUTF16: return "UTF-16";
    case host::kEncodingUTF32: return "UTF-32";
    case host::kEncodingUnspecified: return "unspecified";
  }
  // "0x" and at most eight hex digits, with the ending zero, fit in 16 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", encoding);
  return text;
}

// A string with no known encoding goes unmarked, just like UTF-8; testing for a value first also
// guards the dereference.
std::string NonUTF8Mark(std::optional<uint32_t> encoding) {
  return encoding && *encoding != host::kEncodingUTF8 ? " [" + EncodingName(*encoding) + "]" : "";
}

// Works without a host, so an object inside the value can only be shown as "<object>", not by its
// class. The text of a string is put between the quotes as it is, with no escaping.
std::string ScalarText(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::kNil: return "nil";
    case Value::Kind::kBoolean: return value.boolean() ? "Boolean true" : "Boolean false";
    case Value::Kind::kInteger: return "Integer " + std::to_string(value.integer());
    case Value::Kind::kInt64: return "Int64 " + std::to_string(value.int64());
    case Value::Kind::kDouble: return "Double " + Real(value.real());
    case Value::Kind::kString:
      return "String \"" + value.text() + "\"" + NonUTF8Mark(host::StringEncoding(value.string().get()));
    case Value::Kind::kObject: return "<object>";
  }
  return "?";
}

// Chooses the form by the exact class name and calls itself for array elements and for Dictionary
// keys and values. The recursion ends only at nil, a scalar or another leaf, so a container must
// not hold itself, directly or deeper down. A class not named here still gives a text, its name in
// angle brackets.
std::string HostValueText(host::Host& host, const ObjectRef& value) {
  if (!value) return "nil";
  const std::string className = host.ClassName(value);
  // A Variant is written as the scalar it holds, so a Variant around an object gives "<object>"
  // and is not followed further.
  if (className == "Variant") return ScalarText(host.VariantValue(value));
  if (className == "MemoryBlock") return "MemoryBlock " + Hex(host.MemoryBlockBytes(value));
  if (className == "Date") return DateText(host, value);
  if (className == "FolderItem") return "FolderItem " + host.GetProperty(value, "NativePath").text();
  if (className == "Object()") {
    return "[" + Joined(host.ArrayElements(value), [&](const ObjectRef& e) { return HostValueText(host, e); }) + "]";
  }
  if (className == "Dictionary") {
    return "{" + Joined(host.DictionaryPairs(value), [&](const auto& pair) {
             return HostValueText(host, pair.first) + ": " + HostValueText(host, pair.second);
           }) + "}";
  }
  return "<" + className + ">";
}

std::vector<std::string> TakeExceptions(host::Host& host) {
  std::vector<std::string> seen;
  for (const host::RaisedException& raised : host.TakeExceptions()) {
    // A nil message becomes "<nil>", while an empty one leaves nothing after the colon, so tests
    // can tell the two apart.
    seen.push_back(raised.className + ": " + raised.message.value_or("<nil>") + NonUTF8Mark(raised.messageEncoding));
  }
  return seen;
}

}  // namespace kzr
