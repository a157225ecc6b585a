// Property dictionaries, fresh copies of them, and the text of Core Foundation strings.
#include "cf_values.h"

#include <CFStandIn.h>

#include <vector>

namespace kzr::iokit {

CFMutableDictionaryRef NewPropertyDictionary() {
  // Capacity 0 sets no limit on growth. The CF-type callbacks retain keys and values and compare
  // keys by CFEqual, so equal strings are one key.
  return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

CFMutableDictionaryRef FreshDictionaryCopy(CFDictionaryRef properties) {
  CFTypeRef copy = kzr::cf::CreateFreshCopy(properties);
  if (!copy || CFGetTypeID(copy) == CFDictionaryGetTypeID()) {
    return static_cast<CFMutableDictionaryRef>(const_cast<void*>(copy));
  }
  CFRelease(copy);
  return nullptr;
}

bool TextOfCFString(CFTypeRef value, std::string* text) {
  if (!value || CFGetTypeID(value) != CFStringGetTypeID()) return false;
  CFStringRef string = static_cast<CFStringRef>(value);
  // The worst case in bytes plus the terminating zero: 5 UTF-16 units give 5 * 3 + 1 = 16.
  CFIndex capacity = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  if (capacity < 1) return false;
  std::vector<char> buffer(static_cast<size_t>(capacity));
  if (!CFStringGetCString(string, buffer.data(), capacity, kCFStringEncodingUTF8)) return false;
  text->assign(buffer.data());
  return true;
}

}  // namespace kzr::iokit
