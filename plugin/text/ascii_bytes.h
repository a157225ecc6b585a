// The ASCII test shared by the string builder and the string reader: no byte has its top bit set.
#ifndef KZR_PLUGIN_TEXT_ASCII_BYTES_H
#define KZR_PLUGIN_TEXT_ASCII_BYTES_H

#include <cstdint>

// True when every one of the `length` bytes is below 0x80; a length of 0 or less passes.
inline bool AllBytesASCII(const void* bytes, int32_t length) {
  const auto* byte = static_cast<const uint8_t*>(bytes);
  for (int32_t i = 0; i < length; ++i) {
    if (byte[i] >= 0x80) return false;
  }
  return true;
}

#endif
