// The neutral property tree of a whole property list: binary ones through the on-demand view,
// XML ones through libplist, after a scan that refuses what libplist would not survive or
// would accept silently (nesting beyond the limit, a document cut short).
#include "plist_values.h"

#include "snapshot_error.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace kzr::snapshot {

namespace {

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistTree = std::unique_ptr<void, PlistFree>;

bool StartsWithTag(std::string_view xml, size_t at, std::string_view tag) { return xml.compare(at, tag.size(), tag) == 0; }

// Refuses XML that is cut short (no closing "</plist>") or whose arrays and dictionaries nest
// deeper than kMaxValueDepth.
void CheckXmlShape(std::string_view xml) {
  const size_t end = xml.find_last_not_of(" \t\r\n");
  if (end == std::string_view::npos || end < 7 || xml.substr(end - 7, 8) != "</plist>") {
    throw SnapshotError("truncated XML property list (no closing </plist>)");
  }
  unsigned depth = 0;
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    if (StartsWithTag(xml, at, "</array") || StartsWithTag(xml, at, "</dict")) {
      depth -= depth > 0;
    } else if (StartsWithTag(xml, at, "<array") || StartsWithTag(xml, at, "<dict")) {
      const size_t close = xml.find('>', at);
      if (close != std::string_view::npos && xml[close - 1] == '/') continue;
      if (++depth > kMaxValueDepth) throw SnapshotError("values nested more than " + std::to_string(kMaxValueDepth) + " deep");
    }
  }
}

PropertyValue NodeValue(plist_t node);

PropertyDictionary DictionaryOf(plist_t node) {
  PropertyDictionary dictionary;
  dictionary.reserve(plist_dict_get_size(node));
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(node, &iterator);
  std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node, iterator, &key, &value);
    std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
    if (!value) break;
    dictionary.emplace_back(key ? key : "", NodeValue(value));
  }
  return dictionary;
}

PropertyArray ArrayOf(plist_t node) {
  PropertyArray array;
  const uint32_t size = plist_array_get_size(node);
  array.reserve(size);
  for (uint32_t i = 0; i < size; ++i) array.push_back(NodeValue(plist_array_get_item(node, i)));
  return array;
}

PropertyValue ScalarOf(plist_t node) {
  uint64_t length = 0;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: return PropertyValue(plist_bool_val_is_true(node) != 0);
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return PropertyValue(static_cast<int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PropertyValue(value);
    }
    case PLIST_STRING: {
      const char* text = plist_get_string_ptr(node, &length);
      return PropertyValue(std::string(text ? text : "", static_cast<size_t>(length)));
    }
    case PLIST_DATA: {
      const auto* bytes = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
      return PropertyValue(PropertyData{std::vector<uint8_t>(bytes, bytes + (bytes ? length : 0))});
    }
    case PLIST_DATE: {
      int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      return PropertyValue(PropertyDate{seconds + microseconds / 1e6});
    }
    default: throw SnapshotError("unsupported value type in a property list");
  }
}

PropertyValue NodeValue(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: return PropertyValue(DictionaryOf(node));
    case PLIST_ARRAY: return PropertyValue(ArrayOf(node));
    default: return ScalarOf(node);
  }
}

}  // namespace

PropertyValue ParsePropertyList(std::string_view bytes) {
  if (BinaryPlist::Recognises(bytes)) {
    const BinaryPlist plist(bytes);
    return BinaryPlistValue(plist, plist.Top());
  }
  if (bytes.find("<plist") == std::string_view::npos) throw SnapshotError("not a property list");
  CheckXmlShape(bytes);
  plist_t root = nullptr;
  plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) throw SnapshotError("not a property list (malformed XML)");
  const PlistTree tree(root);
  return NodeValue(root);
}

}  // namespace kzr::snapshot
