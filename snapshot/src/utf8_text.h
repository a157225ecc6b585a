// Converting between UTF-8 and the big-endian UTF-16 that binary property lists store, and
// reading Mac OS Roman text.
#ifndef KZR_SNAPSHOT_UTF8_TEXT_H
#define KZR_SNAPSHOT_UTF8_TEXT_H

#include <string>
#include <string_view>

namespace kzr::snapshot {

// Unpaired surrogates become U+FFFD.
std::string Utf16BigEndianToUtf8(std::string_view bytes);
// Invalid UTF-8 sequences become U+FFFD.
std::string Utf8ToUtf16BigEndian(std::string_view text);
// `text` as valid UTF-8, as names, class names and CF strings need it: invalid sequences (a
// byte above 0x7F in an ASCII string among them) become U+FFFD.
std::string ValidUtf8(std::string_view text);
bool IsAscii(std::string_view text);
// Whether `text` is valid UTF-8 throughout.
bool IsValidUtf8(std::string_view text);
// Bytes in Mac OS Roman (what a Western Mac prints text in when it is not UTF-8) as UTF-8.
std::string MacRomanToUtf8(std::string_view bytes);
// `text` without the start of a character that its end cuts short (a file cut off there).
std::string_view WithoutCutCharacter(std::string_view text);
// Appends the UTF-8 form of `code` (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t code);

}  // namespace kzr::snapshot

#endif
