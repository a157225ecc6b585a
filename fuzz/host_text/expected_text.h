// The UTF-8 text that the plug-in's string reader must give for a host string, worked out from
// the host's own text conversion: pure ASCII in a byte encoding (or of no stated encoding) as it
// is; other text of no stated encoding as Mac Roman; text tagged UTF-8 or ASCII on a host below
// 2017.0 as it is; any other text as the host converts it to UTF-8 (nothing where it cannot).
// The text ends at its first zero byte, as a C string does.
#ifndef KZR_FUZZ_HOST_TEXT_EXPECTED_TEXT_H
#define KZR_FUZZ_HOST_TEXT_EXPECTED_TEXT_H

#include <cstdint>
#include <string>

namespace kzr::fuzz {

// `readable` is false for a string whose record's length is forged to 0 or below.
std::string ExpectedReaderText(const std::string& bytes, uint32_t encoding, double hostVersion, bool readable);

// A C string's text: `text` up to its first zero byte.
std::string UpToZero(const std::string& text);

// True when `text` is well-formed UTF-8 (shortest forms, no surrogates, nothing beyond U+10FFFF),
// as a CFString of it needs.
bool IsUTF8(const std::string& text);

}  // namespace kzr::fuzz

#endif
