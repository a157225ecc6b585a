// Numbering property lists by their JSON text.
#include "page/property_table.h"

#include <sstream>

#include "json/value_json_writer.h"

namespace kzr::ioreg {

// Identifies a property list by its JSON text: equal texts share one number, the list's index in
// lists_, so Write puts each list at the array position its number names.
uint32_t PropertyTable::Add(const ReceivedValue& properties) {
  std::ostringstream text;
  JsonWriter json(text);
  WriteValueJson(properties, json);
  std::string list = text.str();
  if (!list.empty() && list.back() == '\n') list.pop_back();
  if (const auto found = numbers_.find(list); found != numbers_.end()) return found->second;
  const auto number = static_cast<uint32_t>(lists_.size());
  lists_.push_back(std::move(list));
  // The key views the string inside lists_, since the local one has been moved from.
  numbers_.emplace(lists_.back(), number);
  return number;
}

void PropertyTable::Write(JsonWriter& json) const {
  json.BeginArray();
  for (const std::string& list : lists_) json.Raw(list);
  json.EndArray();
}

}  // namespace kzr::ioreg
