// Looking up a member of a property dictionary.
#include <snapshot/property_value.h>

namespace kzr::snapshot {

const PropertyValue* FindMember(const PropertyDictionary& dictionary, const std::string& key) {
  for (const auto& [name, value] : dictionary) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace kzr::snapshot
