// When ioreg prints data as text.
#include <snapshot/data_as_text.h>

#include <cstddef>
#include <cstdint>

namespace kzr::snapshot {

bool IsShownAsTexts(std::string_view bytes) {
  size_t normal = 0;
  size_t symbols = 0;
  size_t index = 0;
  while (index < bytes.size()) {
    if (bytes[index] == '\0') return false;  // an empty text: at the start or after another NUL
    for (; index < bytes.size(); ++index) {
      const uint8_t byte = static_cast<uint8_t>(bytes[index]);
      if (byte >= 0x20 && byte <= 0x7E) {
        ++normal;
      } else if (byte >= 0x80 && byte <= 0xFE) {
        ++symbols;
      } else {
        break;
      }
    }
    if (index == bytes.size()) break;        // the last text, without its NUL
    if (bytes[index] != '\0') return false;  // a control byte or 0xFF
    ++normal;                                // the NUL that ends a text counts as normal
    ++index;
  }
  return bytes.size() > 1 && symbols <= normal / 4;
}

std::string_view ShownBytes(std::string_view bytes) {
  const bool cut = !bytes.empty() && bytes.back() == '\0' && IsShownAsTexts(bytes);
  return cut ? bytes.substr(0, bytes.size() - 1) : bytes;
}

void CutToTextPrecision(PropertyValue& value) {
  if (auto* data = value.As<PropertyData>()) {
    const std::string_view all(reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size());
    data->bytes.resize(ShownBytes(all).size());
  }
  if (auto* array = value.As<PropertyArray>()) {
    for (PropertyValue& element : *array) CutToTextPrecision(element);
  }
  if (auto* set = value.As<PropertySet>()) {
    for (PropertyValue& member : set->members) CutToTextPrecision(member);
  }
  if (auto* members = value.As<PropertyDictionary>()) {
    for (auto& member : *members) CutToTextPrecision(member.second);
  }
}

}  // namespace kzr::snapshot
