// The property lists of a page, each held once: the JSON value form of every distinct Properties
// seen, numbered in the order first seen. An entry shown in several planes (or entries whose
// properties are equal) refer to one number, so the page holds each list once.
#ifndef KZR_TOOLS_KZR_IOREG_PAGE_PROPERTY_TABLE_H
#define KZR_TOOLS_KZR_IOREG_PAGE_PROPERTY_TABLE_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "json/writer.h"
#include "reader/received_value.h"

namespace kzr::ioreg {

class PropertyTable {
 public:
  // The number of the list `properties` (nil too), adding it when it is new.
  uint32_t Add(const ReceivedValue& properties);
  // Writes the lists as one JSON array, in the order of their numbers.
  void Write(JsonWriter& json) const;

 private:
  std::deque<std::string> lists_;  // JSON texts; a deque keeps them in place for the index's views
  std::unordered_map<std::string_view, uint32_t> numbers_;
};

}  // namespace kzr::ioreg

#endif
