// When ioreg prints data as text.
#include <snapshot/data_as_text.h>

#include <cstddef>
#include <cstdint>

namespace kzr::snapshot {

bool IsShownAsTexts(std::string_view bytes) {
  if (bytes.size() < 2 || bytes[0] == '\0') return false;
  const size_t end = bytes.find_last_not_of('\0') + 1;  // the NULs after the last text are padding
  size_t printable = 0;
  size_t symbols = 0;
  for (size_t i = 0; i < end; ++i) {
    const uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (byte >= 0x20 && byte <= 0x7E) {
      ++printable;
    } else if (byte >= 0x80 && byte <= 0xFE) {
      ++symbols;
    } else if (byte != 0 || bytes[i + 1] == '\0') {
      return false;  // a control byte, or an empty text between two NULs
    }
  }
  return symbols <= printable / 4;
}

std::string_view ShownBytes(std::string_view bytes) {
  return IsShownAsTexts(bytes) ? bytes.substr(0, bytes.find_last_not_of('\0') + 1) : bytes;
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
