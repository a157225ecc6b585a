// Reading Core Foundation strings as UTF-8.
#include "cf_text.h"

#include <vector>

namespace kzr::iokit {

bool TextOfCFString(CFTypeRef value, std::string* text) {
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return false;
  CFStringRef string = static_cast<CFStringRef>(value);
  CFIndex capacity = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  // CFStringGetMaximumSizeForEncoding answers kCFNotFound (-1) when the size would overflow, which
  // the added 1 turns into 0.
  if (capacity < 1) return false;
  std::vector<char> buffer(static_cast<size_t>(capacity));
  if (!CFStringGetCString(string, buffer.data(), capacity, kCFStringEncodingUTF8)) return false;
  // Reads up to the first zero, so a string with an embedded NUL is cut there.
  text->assign(buffer.data());
  return true;
}

}  // namespace kzr::iokit
