// Printing ioreg's text line by line as the walk goes.
#include "ioreg/text_sink.h"

#include <algorithm>

#include "reader/cf_value_text.h"
#include "ioreg/xml_value.h"

namespace kzr::ioreg {
namespace {

std::string_view ClippedAt(std::string_view line, uint32_t width) {
  if (width == 0) return line;
  size_t columns = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<uint8_t>(line[i]) & 0xC0) == 0x80) continue;  // inside a character
    if (++columns == width) {
      // The width-th column starts here: the line is clipped when anything follows it.
      size_t next = i + 1;
      while (next < line.size() && (static_cast<uint8_t>(line[next]) & 0xC0) == 0x80) ++next;
      return next < line.size() ? line.substr(0, i) : line;
    }
  }
  return line;
}

using ShownValues = std::vector<std::pair<std::string, std::string>>;

struct PropertyLines {
  std::ostream* out;
  uint32_t width;
  const std::string* prefix;
  bool hex;
  const ShownValues* shownValues;  // values a text dump shows in a form of its own, as shown
};

// The text a dump shows for the property, where it gave one; null otherwise.
const std::string* ShownValue(CFTypeRef key, const ShownValues& shown) {
  std::string name;
  if (shown.empty() || !Utf8Text(static_cast<CFStringRef>(key), name)) return nullptr;
  const auto found = std::find_if(shown.begin(), shown.end(), [&](const auto& value) { return value.first == name; });
  return found == shown.end() ? nullptr : &found->second;
}

void WriteProperty(const void* key, const void* value, void* context) {
  const PropertyLines& lines = *static_cast<const PropertyLines*>(context);
  if (CFGetTypeID(key) != CFStringGetTypeID()) return;  // ioreg shows text keys alone
  std::string line = *lines.prefix + "  ";
  AppendIoregValue(line, key, false);
  line += " = ";
  if (const std::string* shown = ShownValue(key, *lines.shownValues)) {
    line += *shown;
  } else {
    AppendIoregValue(line, value, lines.hex);
  }
  WriteClippedLine(*lines.out, line, lines.width);
}

}  // namespace

void WriteClippedLine(std::ostream& out, std::string_view line, uint32_t width) {
  for (size_t end = line.find('\n');; end = line.find('\n')) {
    const std::string_view own = line.substr(0, end);
    const std::string_view shown = ClippedAt(own, width);
    out << shown << (shown.size() < own.size() ? "$\n" : "\n");
    if (end == std::string_view::npos) return;
    line.remove_prefix(end + 1);
  }
}

void IoregTextSink::Enter(const host::ObjectRef& node, const TreePlace& place) {
  lastEnteredWasLast_ = place.last;
  const snapshot::EntryIndex entry = cursor_.Enter(place);
  RegistryReader& reader = view_.reader();
  if (!node) return WriteClippedLine(out_, guides_ + "+-o ", width_);
  WriteClippedLine(out_, guides_ + "+-o " + IoregEntryLine(reader, node, entry, view_.lines()), width_);
  std::unique_ptr<NodeCFProperties> properties;
  if (!view_.ShowsProperties(node, entry, properties)) return;
  const bool childrenFollow = !place.atDepthLimit && reader.Integer(node, "ChildCount") > 0;
  WriteProperties(properties->dictionary(), view_.lines().model.entries[entry].shownValues,
                  guides_ + (place.last ? "  " : "| ") + (childrenFollow ? "| " : "  "));
}

void IoregTextSink::WriteProperties(CFDictionaryRef properties, const std::vector<std::pair<std::string, std::string>>& shownValues,
                                    const std::string& prefix) {
  WriteClippedLine(out_, prefix + "{", width_);
  PropertyLines lines{&out_, width_, &prefix, view_.options().hex, &shownValues};
  if (properties != nullptr) CFDictionaryApplyFunction(properties, WriteProperty, &lines);
  WriteClippedLine(out_, prefix + "}", width_);
  WriteClippedLine(out_, prefix, width_);
}

void IoregTextSink::BeginChildren() {
  guides_ += lastEnteredWasLast_ ? "  " : "| ";
  cursor_.BeginChildren();
}

void IoregTextSink::EndChildren() {
  guides_.resize(guides_.size() - 2);
  cursor_.EndChildren();
}

}  // namespace kzr::ioreg
