// Lowering UTF-8 text code point by code point with utf8proc.
#include "filter/text_case.h"

#include <utf8proc.h>

namespace kzr::ioreg {

// Lowers text code point by code point, and TextMatcher puts needle and text through the same
// lowering so that a plain byte comparison is enough.
std::string LowerCase(const std::string& text) {
  std::string lowered;
  lowered.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (size_t at = 0; at < text.size();) {
    utf8proc_int32_t point = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size() - at), &point);
    // A byte that begins no valid sequence is copied alone and passed over, so the loop always
    // moves on.
    if (length <= 0) {
      lowered.push_back(text[at++]);
      continue;
    }
    // Four bytes hold the longest UTF-8 form. The lowered point may differ in length, so reading
    // advances by length while writing uses written.
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t written = utf8proc_encode_char(utf8proc_tolower(point), encoded);
    lowered.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
    at += static_cast<size_t>(length);
  }
  return lowered;
}

TextMatcher::TextMatcher(const std::string& needle, bool ignoreCase)
    : needle_(ignoreCase ? LowerCase(needle) : needle), ignoreCase_(ignoreCase) {}

bool TextMatcher::FoundIn(const std::string& text) const {
  return (ignoreCase_ ? LowerCase(text) : text).find(needle_) != std::string::npos;
}

bool TextMatcher::Is(const std::string& text) const { return (ignoreCase_ ? LowerCase(text) : text) == needle_; }

}  // namespace kzr::ioreg
