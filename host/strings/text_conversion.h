// Converting text between the encodings the host knows, through glibc's iconv.
#ifndef KZR_HOST_STRINGS_TEXT_CONVERSION_H
#define KZR_HOST_STRINGS_TEXT_CONVERSION_H

#include <cstdint>
#include <string>

#include "string_text.h"

namespace kzr::host {

// Converts `text` from encoding `from` to encoding `to` into `converted`. False when either
// encoding is unknown, the text is not valid in `from` (a sequence cut off at its end included),
// `to` cannot represent it, or the result would be longer than kMaxStringLength.
bool ConvertText(StringText text, uint32_t from, uint32_t to, std::string* converted);

}  // namespace kzr::host

#endif
