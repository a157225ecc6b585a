// Host strings of the registry's own C strings (class names, entry names, paths, plane names).
#ifndef KZR_PLUGIN_REGISTRY_ASCII_HOST_STRING_H
#define KZR_PLUGIN_REGISTRY_ASCII_HOST_STRING_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <cstring>

#include "frame/host_abi.h"
#include "text/unicode_strings.h"

// Returns a new ASCII host string of the first `maximum` bytes at most of `text` (up to its NUL)
// that the caller owns; nil for an empty text.
inline REALstring NewAsciiString(const char* text, size_t maximum = PTRDIFF_MAX) {
  return REALBuildUnicodeString(text, static_cast<long long>(strnlen(text, maximum)), kCFStringEncodingASCII);
}

#endif
