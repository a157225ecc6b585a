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

// "registered", "!matched", ...: sets or clears `bit` of the state; false for other attributes.
bool ReadState(std::string_view attribute, std::string_view name, uint64_t bit, bool setWhenShown, TextEntry& entry) {
  const bool negated = !attribute.empty() && attribute[0] == '!';
  if (attribute.substr(negated ? 1 : 0) != name) return false;
  uint64_t& state = entry.status.serviceState.emplace(entry.status.serviceState.value_or(0));
  state = negated != setWhenShown ? state | bit : state & ~bit;
  return true;
}

// The "(12 ms)" after "busy 0".
void ReadBusyTime(std::string_view attribute, TextEntry& entry) {
  const size_t open = attribute.find(" (");
  if (open == std::string_view::npos || attribute.substr(attribute.size() - 4) != " ms)") return;
  const auto milliseconds = DecimalOrHex(attribute.substr(open + 2, attribute.size() - 4 - open - 2));
  if (milliseconds) entry.status.busyTimeNs = *milliseconds * 1000000;
}

void ReadAttribute(std::string_view attribute, TextEntry& entry) {
  if (ReadState(attribute, "registered", kServiceRegisteredState, true, entry) ||
      ReadState(attribute, "matched", kServiceMatchedState, true, entry) ||
      ReadState(attribute, "active", kServiceInactiveState, false, entry)) {
    return;
  }
  if (const auto id = NumberOf(attribute, "id ")) entry.id = *id, entry.status.idKnown = true;
  if (const auto retain = NumberOf(attribute, "retain count ")) entry.retainCount = static_cast<uint32_t>(*retain);
  if (attribute.substr(0, 13) == "retain count ") return;  // older ioreg's form of the next
  if (const auto retain = NumberOf(attribute, "retain ")) entry.retainCount = static_cast<uint32_t>(*retain);
  if (const auto busy = NumberOf(attribute, "busy ")) {
    entry.busyState = static_cast<uint32_t>(*busy);
    ReadBusyTime(attribute, entry);
  }
}

// "C" or, as -i prints it, "C:Super:...".
std::vector<std::string> ClassChain(std::string_view text) {
  std::vector<std::string> chain;
  for (size_t colon = text.find(':'); colon != std::string_view::npos && colon > 0; colon = text.find(':')) {
    chain.push_back(ValidUtf8(text.substr(0, colon)));
    text.remove_prefix(colon + 1);
  }
  chain.push_back(ValidUtf8(text));
  return chain;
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
      entry.classChain = {"$"};
      return;
    }
  }
  entry.name = ValidUtf8(text);
  entry.classChain = {"$"};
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
  entry.classChain = ClassChain(pieces.front());
  if (entry.classChain.front().empty()) throw SnapshotError("an entry line with an empty class name");
  const size_t whole = clipped ? pieces.size() - 1 : pieces.size();  // a clipped line's last piece is cut short
  for (size_t i = 1; i < whole; ++i) ReadAttribute(pieces[i], entry);
  return entry;
}

}  // namespace kzr::snapshot
