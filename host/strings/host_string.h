// Host strings as the rest of the host stand-in and host code use them: made with a chosen
// encoding, locked and unlocked, read back, and counted so that tests can balance the books.
// The record layout that the plug-in reads directly is in host_string_record.h.
#ifndef KZR_HOST_STRINGS_HOST_STRING_H
#define KZR_HOST_STRINGS_HOST_STRING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entry.h"

namespace kzr::host {

struct HostString;  // the host's string record

// Returns a new string with one lock that the caller owns. With `zeroAfter` false the byte
// after the text is not zero, so readers that expect a terminator must copy.
HostString* NewString(const void* bytes, int32_t length, uint32_t encoding, bool zeroAfter = true);
void LockString(HostString* string);
void UnlockString(HostString* string);  // frees the string at the last unlock (see the quarantine below)

// For NULL or anything that is not a live string these give "", 0 and 0 and report nothing.
std::string StringBytes(const HostString* string);
uint32_t StringEncoding(const HostString* string);
int32_t StringLockCount(const HostString* string);
size_t LiveStringCount();

// The encodings the host knows, in Core Foundation numbering; UTF-16 and UTF-32 are in the
// host's byte order. Unspecified text converts only when it is pure ASCII.
constexpr uint32_t kEncodingMacRoman = 0x0000;
constexpr uint32_t kEncodingUTF16 = 0x0100;
constexpr uint32_t kEncodingISOLatin1 = 0x0201;
constexpr uint32_t kEncodingWindowsLatin1 = 0x0500;
constexpr uint32_t kEncodingASCII = 0x0600;
constexpr uint32_t kEncodingUnspecified = 0xFFFF;
constexpr uint32_t kEncodingUTF8 = 0x08000100;
constexpr uint32_t kEncodingUTF32 = 0x0C000100;

// The longest text a host string holds, in bytes; a longer or negative length makes no string.
constexpr int32_t kMaxStringLength = 1 << 28;

// True while `string` is a string that has been made and not yet freed; any pointer value is safe.
bool IsLiveString(const HostString* string);
// Overwrites only the length field of a live string, leaving its text as made, so tests can hand
// the plug-in a record whose length is negative or runs past its text. The host itself then
// treats the string's text as unreadable: conversions fail and StringBytes gives "".
void ForgeStringLength(HostString* string, int32_t lengthField);

// How many freed string records are kept out of reuse, so that a late lock or unlock of one is
// reported as a use of a freed string (100,000 at load time); lowering it frees the oldest at once.
void SetStringQuarantineLimit(size_t strings);

// String-data records that "PluginGetStringData" filled and "PluginDisposeStringData" has not
// handed back yet.
size_t OutstandingStringDataCount();

// Misuse: locking, unlocking or passing something that is not a live string, handing back a
// string-data record that is not outstanding, changing or refilling an outstanding record.
// Counted since the last clear; one line per misuse naming the call and the address.
size_t StringMisuseCount();
std::vector<std::string> StringMisuseReports();
void ClearStringMisuseReports();

// The string entry points ("REALBuildString", "REALConvertString", ...).
extern const EntryPoint kStringEntryPoints[];
extern const size_t kStringEntryPointCount;

}  // namespace kzr::host

#endif
