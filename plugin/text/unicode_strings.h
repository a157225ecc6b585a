// Host strings made from the plug-in's own text: bytes in a stated encoding, 16-bit text and
// Core Foundation strings. Every string returned is new and carries one lock the caller owns
// (unlock it or hand it to the host as a result); NULL means that no string was made.
#ifndef KZR_PLUGIN_TEXT_UNICODE_STRINGS_H
#define KZR_PLUGIN_TEXT_UNICODE_STRINGS_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "frame/host_abi.h"

// Text of no stated encoding; Mac Roman, ISO Latin 1 and Windows Latin 1 share its ASCII test.
constexpr uint32_t kTextEncodingUnknown = 0x0000FFFF;

// Returns a new host string of `byteLength` bytes of `data` (no terminator needed) in `encoding`,
// owned by the caller. NULL for NULL data or a length outside 1 to 2^31 - 1, without a host call.
// Native exceptions from the host are raised as host exceptions, and the result is NULL then.
REALstring REALBuildUnicodeString(const void* data, long long byteLength, unsigned long encoding);

// Returns a new UTF-8 host string of UTF-16 units in host byte order, owned by the caller, or NULL.
// Only the low 32 bits of `byteLength` count; the arguments are not checked.
REALstring REALBuildUnicodeStringUTF16(const void* data, long long byteLength);

// Returns a new UTF-8 host string of `string` up to its first U+0000, owned by the caller; NULL for
// a NULL or empty string. The caller keeps its reference to `string`.
REALstring CFString2RBString(CFStringRef string);

#endif
