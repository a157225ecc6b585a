// Interned texts: every distinct text is stored once and named by a small number, so that
// entries carry 32-bit ids for their class, per-plane names, locations and planes.
#ifndef KZR_IOKIT_STRING_POOL_H
#define KZR_IOKIT_STRING_POOL_H

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kzr::iokit {

using StringId = uint32_t;
constexpr StringId kEmptyString = 0;        // the id of ""
constexpr StringId kNoString = UINT32_MAX;  // no text at all

class StringPool {
 public:
  StringPool();
  StringId Intern(std::string_view text);
  // The id of a text interned before, else kNoString; interns nothing.
  StringId Find(std::string_view text) const;
  const std::string& Text(StringId id) const;
  void Clear();

 private:
  std::deque<std::string> texts_;  // a deque keeps each text where it is, so views into it stay valid
  std::unordered_map<std::string_view, StringId> ids_;
};

// A C string as a view; null counts as empty.
std::string_view ViewOf(const char* text);

}  // namespace kzr::iokit

#endif
