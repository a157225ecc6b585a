// The single-byte character sets: ASCII, Mac Roman, ISO Latin 1 and Windows Latin 1, each byte
// standing for one UTF-16 unit.
#ifndef KZR_CF_SINGLE_BYTE_CHARSETS_H
#define KZR_CF_SINGLE_BYTE_CHARSETS_H

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::cf {

// The characters of bytes 0x80 to 0xFF in `encoding` (0 where the set leaves a byte undefined),
// or null when `encoding` is no single-byte set; ASCII has no upper half.
const UniChar* SingleByteUpperHalf(CFStringEncoding encoding, bool* isSingleByte);

}  // namespace kzr::cf

#endif
