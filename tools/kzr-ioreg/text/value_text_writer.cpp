// Writing host values in ioreg's text style, and an entry's properties as ioreg lists them.
#include "text/value_text_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kzr::ioreg {
namespace {

using Kind = ReceivedValue::Kind;

std::string DoubleText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[32];
  // to_chars gives the shortest text that reads back as the same double, and writes no NUL, so the
  // end comes from written.ptr.
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// ASCII only: a byte from 0x80 up, as in UTF-8 text beyond ASCII, sends the whole data to hex.
bool Printable(unsigned char byte) { return byte >= 0x20 && byte < 0x7F; }

// Whether data reads as text: one or more printable strings, each ended by a NUL.
bool IsStringRun(const std::string& bytes) {
  // The empty check comes first because back() needs at least one byte.
  if (bytes.empty() || bytes.back() != '\0') return false;
  bool atStringStart = true;
  for (unsigned char byte : bytes) {
    if (byte == '\0' && atStringStart) return false;  // an empty string
    if (byte != '\0' && !Printable(byte)) return false;
    atStringStart = byte == '\0';
  }
  return true;
}

// Data between the angle brackets: "a","b" for a string run, else hex.
std::string DataText(const std::string& bytes) {
  if (!IsStringRun(bytes)) return LowercaseHex(bytes);
  std::string text = "\"";
  // The loop stops before the final NUL, whose place the closing quote takes; the bytes a, NUL, b,
  // NUL become "a","b".
  for (size_t i = 0; i + 1 < bytes.size(); ++i) text += bytes[i] == '\0' ? std::string("\",\"") : std::string(1, bytes[i]);
  return text + "\"";
}

std::string ArrayText(const ReceivedValue& value) {
  std::string text = "(";
  // Text longer than the opening bracket means that an item came before, hence the comma.
  // ValueText calls back here for nested arrays.
  for (const ReceivedValue& item : value.items) text += (text.size() > 1 ? "," : "") + ValueText(item);
  return text + ")";
}

std::string DictionaryText(const ReceivedValue& value) {
  std::string text = "{";
  // Pairs stay in the order received; only WritePropertyLines sorts, so a nested Dictionary is not
  // sorted.
  for (const auto& [key, item] : value.pairs) text += (text.size() > 1 ? "," : "") + ValueText(key) + "=" + ValueText(item);
  return text + "}";
}

}  // namespace

// Numbers and Booleans are read from their own fields, while the default returns the text field as
// it stands, which serves strings, dates, folder items and wrappers.
std::string ScalarText(const ReceivedValue& value) {
  switch (value.kind) {
    case Kind::kInteger:
    case Kind::kInt64: return std::to_string(value.integer);
    case Kind::kDouble: return DoubleText(value.real);
    case Kind::kBoolean: return value.integer != 0 ? "Yes" : "No";
    case Kind::kMemoryBlock: return DataText(value.text);
    case Kind::kNil: return "nil";
    case Kind::kArray:
    case Kind::kDictionary: return "";
    default: return value.text;
  }
}

std::string ValueText(const ReceivedValue& value) {
  switch (value.kind) {
    // Quotes inside the string are not escaped.
    case Kind::kString: return "\"" + value.text + "\"";
    case Kind::kMemoryBlock: return "<" + ScalarText(value) + ">";
    case Kind::kDate: return "[Date " + value.text + "]";
    case Kind::kFolderItem: return "[FolderItem " + value.text + "]";
    case Kind::kWrapper: return "[" + value.text + "]";
    case Kind::kArray: return ArrayText(value);
    case Kind::kDictionary: return DictionaryText(value);
    default: return ScalarText(value);
  }
}

void WritePropertyLines(const ReceivedValue& properties, const std::string& prefix, std::ostream& out) {
  // An entry whose properties are nil gets the single line "nil" here.
  if (properties.kind != Kind::kDictionary) {
    out << prefix << ValueText(properties) << "\n";
    return;
  }
  std::vector<std::pair<std::string, std::string>> lines;
  lines.reserve(properties.pairs.size());
  for (const auto& [key, item] : properties.pairs) lines.emplace_back(ValueText(key), ValueText(item));
  // Sorting compares the finished texts byte by byte, quotes included: "a10" comes before "a2",
  // and "a b" before "a", since a space is lower than the closing quote. Equal keys are ordered by
  // their values' text.
  std::sort(lines.begin(), lines.end());
  for (const auto& [key, item] : lines) out << prefix << key << " = " << item << "\n";
}

void WritePropertyBlock(const ReceivedValue& properties, const std::string& prefix, std::ostream& out) {
  out << prefix << "{\n";
  WritePropertyLines(properties, prefix + "  ", out);
  out << prefix << "}\n";
}

}  // namespace kzr::ioreg
