// Interned texts of the registry.
#include "string_pool.h"

namespace kzr::iokit {

StringPool::StringPool() {
  Clear();
}

StringId StringPool::Intern(std::string_view text) {
  auto found = ids_.find(text);
  if (found != ids_.end()) return found->second;
  StringId id = static_cast<StringId>(texts_.size());
  const std::string& stored = texts_.emplace_back(text);
  // The key must view the stored copy, because the caller's text may be gone by the next lookup.
  ids_.emplace(std::string_view(stored), id);
  return id;
}

StringId StringPool::Find(std::string_view text) const {
  auto found = ids_.find(text);
  return found == ids_.end() ? kNoString : found->second;
}

const std::string& StringPool::Text(StringId id) const {
  // Ids past the end, kNoString among them, read as the empty text.
  return id < texts_.size() ? texts_[id] : texts_[kEmptyString];
}

void StringPool::Clear() {
  ids_.clear();
  texts_.clear();
  // Interned into an empty pool, this text takes id 0, as kEmptyString requires.
  Intern("");
}

std::string_view ViewOf(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace kzr::iokit
