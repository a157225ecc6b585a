// The 32-bit route of the string builder, and the transcoding of UTF-32 code points to UTF-16
// units for hosts that cannot build 32-bit text themselves.
#ifndef KZR_PLUGIN_TEXT_UTF32_TEXT_H
#define KZR_PLUGIN_TEXT_UTF32_TEXT_H

#include <cstddef>
#include <cstdint>

#include "frame/host_abi.h"

// Returns a new UTF-8 host string of UTF-32 code points in host byte order, owned by the caller,
// or NULL; trailing bytes beyond the last whole code point are ignored.
REALstring BuildUTF32String(const void* data, int32_t byteLength);

// Input of up to this many bytes is transcoded in a buffer on the stack, longer input on the heap.
constexpr int32_t kLargestStackTranscodedBytes = 799;

// Units the output of `codePointCount` code points needs: two per code point and a zero unit.
constexpr size_t TranscodedUnitCapacity(size_t codePointCount) { return 2 * codePointCount + 1; }

// Writes `codePointCount` code points (host byte order, any alignment) to `units` as UTF-16 and a
// zero unit after them; surrogate values are dropped, values past U+10FFFF become U+FFFD.
// Returns the number of units written before the zero unit.
size_t TranscodeUTF32ToUTF16(const void* codePoints, size_t codePointCount, uint16_t* units);

#endif
