// The host's string entry points, as the resolver hands them to plug-ins under the names in
// kStringEntryPoints. Each counts its call through EnterCall first and, when a fault is armed,
// gives its neutral result (NULL, 0, false) and does nothing else.
#ifndef KZR_HOST_STRINGS_STRING_ENTRIES_H
#define KZR_HOST_STRINGS_STRING_ENTRIES_H

#include <cstdint>

#include "host_string_record.h"

namespace kzr::host {

// "REALBuildString": returns a new string the caller owns, holding a copy of the bytes, of
// unspecified encoding, followed by a zero byte only when the active host's configuration says
// so (builtStringsEndInZero); NULL for a length that is negative or too long.
HostString* BuildStringEntry(const void* bytes, int32_t length);
// "REALBuildStringWithEncoding": as BuildStringEntry, tagged with `encoding`.
HostString* BuildStringWithEncodingEntry(const void* bytes, int32_t length, uint32_t encoding);
// "REALSetStringEncoding": tags the string; its bytes stay as they are.
void SetStringEncodingEntry(HostString* string, uint32_t encoding);
// "REALGetStringEncoding": the string's encoding, 0 for NULL or anything not live.
uint32_t GetStringEncodingEntry(HostString* string);
// "REALConvertString": returns a new string the caller owns, with the text converted into
// `encoding`, or NULL when it cannot be converted. `string` keeps its locks.
HostString* ConvertStringEntry(HostString* string, uint32_t encoding);
// "PluginGetStringData": true when `record` now holds the text converted into `encoding`, in a
// buffer the host owns until the record is handed to DisposeStringDataEntry; false when there
// is nothing to hand back.
uint8_t GetStringDataEntry(HostString* string, uint32_t encoding, StringDataRecord* record);
// "PluginDisposeStringData": takes back what GetStringDataEntry put into `record`.
void DisposeStringDataEntry(StringDataRecord* record);
// "REALLockString" adds a lock; "REALUnlockString" drops one and frees the string with the last.
void LockStringEntry(HostString* string);
void UnlockStringEntry(HostString* string);

}  // namespace kzr::host

#endif
