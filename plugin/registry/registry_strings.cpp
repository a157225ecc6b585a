// The encodings of the registry's strings. Registry names are ASCII or UTF-8 (a keyboard's
// "Clavier français", a camera's name in Japanese): UTF-8 text tagged ASCII would be garbled by
// every conversion the host makes of it, so such text is tagged UTF-8.
#include "registry/registry_strings.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstring>

#include "text/ascii_bytes.h"
#include "text/unicode_strings.h"
#include "text/utf8_bytes.h"

REALstring NewPlaneString(const char* plane) {
  return REALBuildUnicodeString(plane, static_cast<long long>(std::strlen(plane)), kCFStringEncodingASCII);
}

REALstring NewRegistryString(const char* buffer, size_t size) {
  const auto length = static_cast<int32_t>(strnlen(buffer, size));
  const bool utf8 = !AllBytesASCII(buffer, length) && IsWellFormedUTF8(buffer, length);
  return REALBuildUnicodeString(buffer, length, utf8 ? kCFStringEncodingUTF8 : kCFStringEncodingASCII);
}
