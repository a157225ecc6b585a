// The host's books on strings: which records are live, the quarantine of freed ones and the
// misuse reports, shared by the string functions and the entry points.
#ifndef KZR_HOST_STRINGS_STRING_BOOKS_H
#define KZR_HOST_STRINGS_STRING_BOOKS_H

#include <string>

#include "host_string_record.h"

namespace kzr::host {

// A zero-filled block for a string record (of the books' pool, where the books find it), or
// NULL when memory runs out; it becomes live with AddLiveString once it holds a lock.
HostString* NewStringRecord();
// Numbers the record, which holds its first lock, and counts it live.
void AddLiveString(HostString* string);
// Takes a string whose last lock is gone out of the live set: its storage block is freed and
// its record kept in quarantine, so that using it later is reported as a use of a freed string.
void RetireString(HostString* string);

// True when `string` is live. For anything else that is not NULL, reports a misuse of `caller`,
// naming a freed string as one.
bool CheckLiveString(const HostString* string, const char* caller);

// Lock counting behind LockString/UnlockString and the lock entry points; misuse is reported
// under `caller`. DropStringLock frees the string with its last lock.
void AddStringLock(HostString* string, const char* caller);
void DropStringLock(HostString* string, const char* caller);

// Records one misuse: "<caller>: <address> <what>".
void ReportStringMisuse(const char* caller, const void* address, const char* what);

}  // namespace kzr::host

#endif
