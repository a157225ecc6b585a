// Host strings as the rest of the host stand-in and host code use them: made with a chosen
// encoding, locked and unlocked, read back, and counted so that tests can balance the books.
// The record layout that the plug-in reads directly is in host_string_record.h.
#ifndef KZR_HOST_STRINGS_HOST_STRING_H
#define KZR_HOST_STRINGS_HOST_STRING_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "entry.h"

namespace kzr::host {

struct HostString;  // the host's string record

// Returns a new string with one lock that the caller owns. With `zeroAfter` false the byte
// after the text is not zero, so readers that expect a terminator must copy.
HostString* NewString(const void* bytes, int32_t length, uint32_t encoding, bool zeroAfter = true);
void LockString(HostString* string);
void UnlockString(HostString* string);  // frees the string at the last unlock

std::string StringBytes(const HostString* string);
uint32_t StringEncoding(const HostString* string);
int32_t StringLockCount(const HostString* string);
size_t LiveStringCount();

// The string entry points ("REALBuildString", "REALConvertString", ...).
extern const EntryPoint kStringEntryPoints[];
extern const size_t kStringEntryPointCount;

}  // namespace kzr::host

#endif
