// Direct reads of a host string's record: the text in its storage block (from the block's second
// byte), the signed length at byte 12 and the encoding at byte 16. No host entry is called.
#ifndef KZR_PLUGIN_TEXT_HOST_STRING_RECORD_H
#define KZR_PLUGIN_TEXT_HOST_STRING_RECORD_H

#include <cstdint>

#include "frame/host_abi.h"

// A run of text bytes; `length` is never negative and `bytes` is NULL only when `length` is 0.
struct HostTextBytes {
  const char* bytes;
  int32_t length;
};

// The text of `string`; a length field of 0 or less, or no storage block, give no bytes at all,
// so that nothing before or past the text is read.
HostTextBytes ReadHostStringText(REALstring string);
uint32_t ReadHostStringEncoding(REALstring string);

#endif
