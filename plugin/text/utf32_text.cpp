// The 32-bit route of the string builder: hosts from 2013.0 build UTF-32 themselves, older
// hosts get the text transcoded to UTF-16 first, in a stack buffer or a zero-filled heap buffer.
#include "text/utf32_text.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstdlib>
#include <cstring>

#include "frame/plugin_globals.h"
#include "text/host_string_routes.h"
#include "text/owned_blocks.h"
#include "text/unicode_strings.h"

namespace {

// Writes one code point as zero, one or two units; returns the number written.
size_t WriteUTF16(uint32_t codePoint, uint16_t* units) {
  if (codePoint <= 0xFFFF) {
    if ((codePoint & 0xFFFFF800u) == 0xD800u) return 0;
    units[0] = static_cast<uint16_t>(codePoint);
    return 1;
  }
  if (codePoint >= 0x110000) {
    units[0] = 0xFFFD;
    return 1;
  }
  const uint32_t offset = codePoint - 0x10000;
  units[0] = static_cast<uint16_t>(0xD800 + (offset >> 10));
  units[1] = static_cast<uint16_t>(0xDC00 | (offset & 0x3FF));
  return 2;
}

// Returns a new UTF-8 host string the caller owns, built from the transcoded units, or NULL.
REALstring BuildTranscoded(const void* codePoints, size_t codePointCount, uint16_t* units) {
  const size_t written = TranscodeUTF32ToUTF16(codePoints, codePointCount, units);
  return REALBuildUnicodeStringUTF16(units, static_cast<long long>(2 * written));
}

}  // namespace

size_t TranscodeUTF32ToUTF16(const void* codePoints, size_t codePointCount, uint16_t* units) {
  const auto* bytes = static_cast<const uint8_t*>(codePoints);
  size_t written = 0;
  for (size_t i = 0; i < codePointCount; ++i) {
    uint32_t codePoint;
    std::memcpy(&codePoint, bytes + 4 * i, sizeof codePoint);
    written += WriteUTF16(codePoint, units + written);
  }
  units[written] = 0;
  return written;
}

// Returns a new UTF-8 host string the caller owns, or NULL; a heap buffer is freed before returning.
REALstring BuildUTF32String(const void* data, int32_t byteLength) {
  if (rbversion_rbversion >= kHostVersionUTF32Text) {
    return BuildStringAsUTF8(data, byteLength, kCFStringEncodingUTF32);
  }
  const size_t codePointCount = static_cast<size_t>(byteLength) / 4;
  if (byteLength <= kLargestStackTranscodedBytes) {
    uint16_t units[TranscodedUnitCapacity(kLargestStackTranscodedBytes / 4)];
    return BuildTranscoded(data, codePointCount, units);
  }
  HeapBlock<uint16_t> units(static_cast<uint16_t*>(
      std::calloc(TranscodedUnitCapacity(codePointCount), sizeof(uint16_t))));
  if (units == nullptr) return nullptr;
  return BuildTranscoded(data, codePointCount, units.get());
}
