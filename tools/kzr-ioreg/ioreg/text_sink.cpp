// Printing ioreg's text line by line as the walk goes.
#include "ioreg/text_sink.h"

#include <snapshot/cf_property_values.h>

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
  CFIndex left;                    // the members still to write (the rest the dump does not show whole)
};

// The text a dump shows for the property, where it gave one; null otherwise.
const std::string* ShownValue(CFTypeRef key, const ShownValues& shown) {
  std::string name;
  if (shown.empty() || !Utf8Text(static_cast<CFStringRef>(key), name)) return nullptr;
  const auto found = std::find_if(shown.begin(), shown.end(), [&](const auto& value) { return value.first == name; });
  return found == shown.end() ? nullptr : &found->second;
}

void WriteProperty(const void* key, const void* value, void* context) {
  PropertyLines& lines = *static_cast<PropertyLines*>(context);
  if (lines.left == 0) return;
  --lines.left;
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
  const snapshot::EntryIndex entry = cursor_.Enter(place);
  if (cursor_.Hidden()) return;  // the dump shows it only below another place of its parent
  const snapshot::Showing* showing = cursor_.Showing();
  // Drawn as the dump drew it there: last where it shows no later sibling, and not last where
  // a dump cut off draws a later sibling that it never shows.
  const bool last = cursor_.LastShown() && !(showing && showing->laterSiblingDrawn);
  lastEnteredWasLast_ = last;
  RegistryReader& reader = view_.reader();
  if (!node) return WriteClippedLine(out_, guides_ + "+-o ", width_);
  // A line the dump ends inside is given back as it was; the dump shows nothing more of the entry.
  if (showing && showing->cutOff) return WriteClippedLine(out_, guides_ + showing->line, width_);
  WriteClippedLine(out_, guides_ + "+-o " + IoregEntryLine(reader, node, entry, showing, view_.lines()), width_);
  const snapshot::DumpEnd* end = showing && showing->end ? &*showing->end : nullptr;
  std::unique_ptr<NodeCFProperties> properties;
  if (view_.ShowsProperties(node, entry, properties) && !(end && end->shown == snapshot::DumpEnd::kLine)) {
    const bool childrenFollow = !place.atDepthLimit && (cursor_.ChildrenShown() || (showing && showing->childrenDrawn));
    const std::string prefix = guides_ + (last ? "  " : "| ") + (childrenFollow ? "| " : "  ");
    if (!showing || !showing->properties) {
      WriteProperties(properties->dictionary(), view_.lines().model.entries[entry].shownValues, prefix, end);
    } else {
      // What the dump showed there, where it differs from what the registry holds (the first showing).
      const CFDictionaryRef shown = snapshot::CreateCFDictionary(*showing->properties->properties.As<snapshot::PropertyDictionary>());
      WriteProperties(shown, showing->properties->shownValues, prefix, end);
      if (shown != nullptr) CFRelease(shown);
    }
  }
  // The drawing alone of the line that the dump ends inside, below the guides drawn here.
  if (end && end->endsInDrawing) {
    WriteClippedLine(out_, guides_.substr(0, guides_.size() - std::min(guides_.size(), end->guidesLacking)) + end->drawing, width_);
  }
}

void IoregTextSink::WriteProperties(CFDictionaryRef properties, const std::vector<std::pair<std::string, std::string>>& shownValues,
                                    const std::string& prefix, const snapshot::DumpEnd* end) {
  WriteClippedLine(out_, prefix + "{", width_);
  // Where the dump ends inside a property's line, that property (the last) is the line as it was.
  const bool inside = end && end->shown == snapshot::DumpEnd::kProperties;
  const bool cutLine = inside && !end->propertyLine.empty();
  const CFIndex members = properties != nullptr ? CFDictionaryGetCount(properties) : 0;
  PropertyLines lines{&out_, width_, &prefix, view_.options().hex, &shownValues, members - (cutLine && members > 0 ? 1 : 0)};
  if (properties != nullptr) CFDictionaryApplyFunction(properties, WriteProperty, &lines);
  if (cutLine) WriteClippedLine(out_, prefix + "  " + end->propertyLine, width_);
  if (inside) return;
  WriteClippedLine(out_, prefix + "}", width_);
  if (!end || end->shown != snapshot::DumpEnd::kBlock) WriteClippedLine(out_, prefix, width_);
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
