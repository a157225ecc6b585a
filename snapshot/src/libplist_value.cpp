// The neutral property tree of a node that libplist has read.
#include <snapshot/libplist_value.h>

#include "snapshot_error.h"
#include "utf8_text.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace kzr::snapshot {

namespace {

// Copies a libplist node and all below it into the neutral property tree. LibplistValue picks the
// conversion by node type; DictionaryOf and ArrayOf call it again for each child, and ScalarOf
// ends the recursion or raises for a type it does not know. The nodes stay the caller's; only the
// dictionary iterator and the keys are freed here.
PropertyDictionary DictionaryOf(plist_t node) {
  PropertyDictionary dictionary;
  dictionary.reserve(plist_dict_get_size(node));
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(node, &iterator);
  // libplist allocates the iterator with malloc; the owner frees it even when a nested value
  // raises.
  std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node, iterator, &key, &value);
    std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
    // A null value marks the end. The key is a fresh allocation in each round, while the value
    // still belongs to the dictionary.
    if (!value) break;
    dictionary.emplace_back(ValidUtf8(key ? key : ""), LibplistValue(value));
  }
  return dictionary;
}

PropertyArray ArrayOf(plist_t node) {
  PropertyArray array;
  const uint32_t size = plist_array_get_size(node);
  array.reserve(size);
  for (uint32_t i = 0; i < size; ++i) array.push_back(LibplistValue(plist_array_get_item(node, i)));
  return array;
}

PropertyValue ScalarOf(plist_t node) {
  uint64_t length = 0;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: return PropertyValue(plist_bool_val_is_true(node) != 0);
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // The cast keeps the 64 bits and reads them as signed: 18446744073709551615 becomes -1.
      return PropertyValue(static_cast<int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return PropertyValue(value);
    }
    case PLIST_STRING: {
      const char* text = plist_get_string_ptr(node, &length);
      return PropertyValue(ValidUtf8(std::string_view(text ? text : "", static_cast<size_t>(length))));
    }
    case PLIST_DATA: {
      const auto* bytes = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
      // For null bytes both ends of the range are null, which gives empty data.
      return PropertyValue(PropertyData{std::vector<uint8_t>(bytes, bytes + (bytes ? length : 0))});
    }
    case PLIST_DATE: {
      int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      // Both parts are joined into one number: 10 seconds and 500000 microseconds give 10.5.
      return PropertyValue(PropertyDate{seconds + microseconds / 1e6});
    }
    case PLIST_UID: {
      uint64_t value = 0;
      plist_get_uid_val(node, &value);
      // UIDs take the same form as in BinaryPlistValue: UID 7 becomes a dictionary holding the
      // integer 7.
      return PropertyValue(PropertyDictionary{{"CF$UID", PropertyValue(static_cast<int64_t>(value))}});
    }
    default: throw SnapshotError("unsupported value type in a property list");
  }
}

}  // namespace

PropertyValue LibplistValue(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_DICT: return PropertyValue(DictionaryOf(node));
    case PLIST_ARRAY: return PropertyValue(ArrayOf(node));
    default: return ScalarOf(node);
  }
}

}  // namespace kzr::snapshot

