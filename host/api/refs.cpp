// The locks host code takes, reported under "host code" when they name no live object.
#include "api/refs.h"

#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::host {

void HostCodeLockObject(HostObject* object) { AddObjectLock(object, "host code"); }

void HostCodeUnlockObject(HostObject* object) { DropObjectLock(object, "host code"); }

void HostCodeLockString(HostString* string) { LockString(string); }

void HostCodeUnlockString(HostString* string) { UnlockString(string); }

}  // namespace kzr::host
