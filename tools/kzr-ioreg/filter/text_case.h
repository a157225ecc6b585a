// Comparing texts with or without letter case, as the page's search does (each code point
// lowered, as JavaScript's toLowerCase does for all but a few special cases).
#ifndef KZR_TOOLS_KZR_IOREG_FILTER_TEXT_CASE_H
#define KZR_TOOLS_KZR_IOREG_FILTER_TEXT_CASE_H

#include <string>

namespace kzr::ioreg {

// UTF-8 text with every code point lowered; bytes that are not UTF-8 stay as they are.
std::string LowerCase(const std::string& text);

// How an entry test compares: the needle kept as given, or lowered once for a test ignoring case.
class TextMatcher {
 public:
  TextMatcher(const std::string& needle, bool ignoreCase);
  // Whether `text` holds the needle.
  bool FoundIn(const std::string& text) const;
  // Whether `text` is the needle.
  bool Is(const std::string& text) const;

 private:
  std::string needle_;
  bool ignoreCase_;
};

}  // namespace kzr::ioreg

#endif
