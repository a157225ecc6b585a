// Reading one entry line of `ioreg` text.
#include "text_entry_line.h"

#include "snapshot_error.h"
#include "text_numbers.h"
#include "utf8_text.h"

#include <vector>

namespace kzr::snapshot {

namespace {

constexpr std::string_view kClassMark = "  <class ";

// The attributes after the class: "id 0x...", "registered", "busy 0 (12 ms)", "retain 9".
std::vector<std::string_view> Attributes(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t comma = text.find(", "); comma != std::string_view::npos; comma = text.find(", ")) {
    pieces.push_back(text.substr(0, comma));
    text.remove_prefix(comma + 2);
  }
  pieces.push_back(text);
  return pieces;
}

// The number after `name ` in an attribute such as "retain 9"; nothing for other attributes.
std::optional<uint64_t> NumberOf(std::string_view attribute, std::string_view name) {
  if (attribute.substr(0, name.size()) != name) return std::nullopt;
  attribute.remove_prefix(name.size());
  const size_t end = attribute.find(' ');  // "busy 0 (12 ms)"
  const auto number = DecimalOrHex(attribute.substr(0, end));
  if (!number) throw SnapshotError("an entry line with a bad \"" + std::string(name) + "\" attribute");
  return number;
}

void ReadAttribute(std::string_view attribute, TextEntry& entry) {
  if (const auto id = NumberOf(attribute, "id ")) entry.id = *id;
  if (const auto retain = NumberOf(attribute, "retain count ")) entry.retainCount = static_cast<uint32_t>(*retain);
  if (attribute.substr(0, 13) == "retain count ") return;  // older ioreg's form of the next
  if (const auto retain = NumberOf(attribute, "retain ")) entry.retainCount = static_cast<uint32_t>(*retain);
  if (const auto busy = NumberOf(attribute, "busy ")) entry.busyState = static_cast<uint32_t>(*busy);
}

void SplitLocation(std::string_view name, TextEntry& entry) {
  const size_t at = name.rfind('@');
  entry.name = ValidUtf8(name.substr(0, at));
  if (at != std::string_view::npos) entry.location = ValidUtf8(name.substr(at + 1));
}

// A line clipped before its class: where the clip falls inside "  <class " after its "<", the
// name is whole; else it is cut and keeps the "$" (a clip after one or two spaces may have cut
// a name with spaces in it). The class is unknown: "$".
void ReadClippedName(std::string_view text, TextEntry& entry) {
  const std::string_view visible = text.substr(0, text.size() - 1);
  for (size_t length = kClassMark.size() - 1; length > 2; --length) {
    if (visible.size() >= length && visible.substr(visible.size() - length) == kClassMark.substr(0, length)) {
      SplitLocation(visible.substr(0, visible.size() - length), entry);
      entry.className = "$";
      return;
    }
  }
  entry.name = ValidUtf8(text);
  entry.className = "$";
}

}  // namespace

TextEntry ReadTextEntry(std::string_view text, bool clipped) {
  TextEntry entry;
  const size_t classAt = text.rfind(kClassMark);
  if (classAt == std::string_view::npos) {
    if (!clipped) throw SnapshotError("an entry line without \"<class ...>\"");
    ReadClippedName(text, entry);
    return entry;
  }
  SplitLocation(text.substr(0, classAt), entry);
  std::string_view attributes = text.substr(classAt + kClassMark.size());
  if (!clipped && (attributes.empty() || attributes.back() != '>')) throw SnapshotError("an entry line that does not end in \">\"");
  if (!clipped) attributes.remove_suffix(1);
  const std::vector<std::string_view> pieces = Attributes(attributes);
  entry.className = ValidUtf8(pieces.front());
  if (entry.className.empty()) throw SnapshotError("an entry line with an empty class name");
  const size_t whole = clipped ? pieces.size() - 1 : pieces.size();  // a clipped line's last piece is cut short
  for (size_t i = 1; i < whole; ++i) ReadAttribute(pieces[i], entry);
  return entry;
}

}  // namespace kzr::snapshot
