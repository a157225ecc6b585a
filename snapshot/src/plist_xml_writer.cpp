// Writing the neutral property tree as an XML property list, through libplist.
#include "plist_xml_writer.h"

#include <plist/plist.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace kzr::snapshot {

namespace {

plist_t NewNode(const PropertyValue& value);

// Returns a new array node the caller frees. A property list has no sets (they are written as
// arrays) and no value that is not shown (it is left out).
plist_t NewArray(const PropertyArray& elements) {
  plist_t node = plist_new_array();
  for (const PropertyValue& element : elements) {
    if (!element.Is<PropertyUnknown>()) plist_array_append_item(node, NewNode(element));
  }
  return node;
}

// Returns a new libplist node that the caller frees with plist_free (a value that is not shown:
// an empty dictionary; containers leave such values out).
plist_t NewNode(const PropertyValue& value) {
  if (const auto* text = value.As<std::string>()) return plist_new_string(text->c_str());
  if (const auto* integer = value.As<int64_t>()) return plist_new_uint(static_cast<uint64_t>(*integer));
  if (const auto* real = value.As<double>()) return plist_new_real(*real);
  if (const auto* boolean = value.As<bool>()) return plist_new_bool(*boolean);
  if (const auto* data = value.As<PropertyData>()) {
    return plist_new_data(reinterpret_cast<const char*>(data->bytes.data()), data->bytes.size());
  }
  if (const auto* date = value.As<PropertyDate>()) {
    const double seconds = std::floor(date->secondsSince2001);
    return plist_new_date(static_cast<int32_t>(seconds), static_cast<int32_t>((date->secondsSince2001 - seconds) * 1e6));
  }
  if (const auto* array = value.As<PropertyArray>()) return NewArray(*array);
  if (const auto* set = value.As<PropertySet>()) return NewArray(set->members);
  plist_t node = plist_new_dict();
  const auto* dictionary = value.As<PropertyDictionary>();
  if (!dictionary) return node;
  for (const auto& [key, member] : *dictionary) {
    if (!member.Is<PropertyUnknown>()) plist_dict_set_item(node, key.c_str(), NewNode(member));
  }
  return node;
}

}  // namespace

std::string PropertyListXml(const PropertyValue& value) {
  const std::unique_ptr<void, decltype(&plist_free)> tree(NewNode(value), &plist_free);
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(tree.get(), &xml, &length);
  // The text is libplist's own allocation, so it goes back through libplist's function once
  // copied. If none is produced, the pointer stays null and the result is empty.
  const std::unique_ptr<char, decltype(&plist_to_xml_free)> owner(xml, &plist_to_xml_free);
  return std::string(xml ? xml : "", length);
}

}  // namespace kzr::snapshot
