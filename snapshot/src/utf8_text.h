// Converting between UTF-8 and the big-endian UTF-16 that binary property lists store.
#ifndef KZR_SNAPSHOT_UTF8_TEXT_H
#define KZR_SNAPSHOT_UTF8_TEXT_H

#include <string>
#include <string_view>

namespace kzr::snapshot {

// Unpaired surrogates become U+FFFD.
std::string Utf16BigEndianToUtf8(std::string_view bytes);
// Invalid UTF-8 sequences become U+FFFD.
std::string Utf8ToUtf16BigEndian(std::string_view text);
bool IsAscii(std::string_view text);

}  // namespace kzr::snapshot

#endif
