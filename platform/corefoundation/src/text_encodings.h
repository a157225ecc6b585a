// Text in the encodings the stand-in's strings take and give: single-byte (ASCII, Mac Roman,
// ISO Latin 1, Windows Latin 1), UTF-8, UTF-16 and UTF-32 (host order, big- or little-endian),
// to and from the UTF-16 that strings hold.
#ifndef KZR_CF_TEXT_ENCODINGS_H
#define KZR_CF_TEXT_ENCODINGS_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <string>

namespace kzr::cf {

// Bytes of one code unit of `encoding` (1, 2 or 4); 0 for an encoding the stand-in lacks.
size_t EncodingUnitSize(CFStringEncoding encoding);
// The most bytes that one UTF-16 unit can take in `encoding`; 0 for an encoding it lacks.
size_t MaxBytesPerUTF16Unit(CFStringEncoding encoding);

// Decodes `length` bytes into UTF-16. False for text that is not valid in the encoding (a byte
// that the encoding leaves undefined, malformed or overlong UTF-8, a partial code unit, a code
// point beyond U+10FFFF) or an encoding the stand-in lacks. For kCFStringEncodingUTF16 and
// kCFStringEncodingUTF32 a leading byte-order mark sets the order and is dropped; without one the
// order is the host's, or big-endian for an external representation.
bool DecodeText(const UInt8* bytes, size_t length, CFStringEncoding encoding, bool externalRepresentation,
                std::u16string* text);

// Encodes UTF-16 text; false when a character cannot be represented (a lone surrogate outside
// UTF-16, a character beyond a single-byte set) or for an encoding the stand-in lacks.
bool EncodeText(const std::u16string& text, CFStringEncoding encoding, std::string* bytes);

}  // namespace kzr::cf

#endif
