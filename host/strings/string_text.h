// Reading a string's text inside the host, trusting its length field only as far as the text
// the storage block really holds.
#ifndef KZR_HOST_STRINGS_STRING_TEXT_H
#define KZR_HOST_STRINGS_STRING_TEXT_H

#include <cstdint>

#include "host_string_record.h"

namespace kzr::host {

struct StringText {
  const char* bytes;
  int32_t length;
};

// The text of a live string. False when the length field is negative or longer than the text
// the storage block holds (a forged record); the text is then not to be read.
bool ReadStringText(const HostString* string, StringText* text);

}  // namespace kzr::host

#endif
