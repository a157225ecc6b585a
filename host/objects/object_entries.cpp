// "PluginNewInstance", "REALLockObject" and "REALUnlockObject".
#include "entries/entry_tables.h"
#include "misuse.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

// Returns a new instance of the named class that the caller owns; nil for an unknown class.
HostObject* NewInstanceEntry(const char* className) {
  if (EnterCall("PluginNewInstance") || RefusedNil(className, "PluginNewInstance", "a class name")) return nullptr;
  return CreateObject(FindHostClass(className));
}

// Adds one lock; nil does nothing, anything not a live object is reported.
void LockObjectEntry(HostObject* object) {
  if (EnterCall("REALLockObject", object)) return;
  AddObjectLock(object, "REALLockObject");
}

// Drops one lock, destroying the object with the last; nil does nothing.
void UnlockObjectEntry(HostObject* object) {
  if (EnterCall("REALUnlockObject", object)) return;
  DropObjectLock(object, "REALUnlockObject");
}

}  // namespace

const EntryPoint kObjectEntryPoints[] = {
    {"PluginNewInstance", reinterpret_cast<void*>(&NewInstanceEntry)},
    {"REALLockObject", reinterpret_cast<void*>(&LockObjectEntry)},
    {"REALUnlockObject", reinterpret_cast<void*>(&UnlockObjectEntry)},
};
const size_t kObjectEntryPointCount = sizeof kObjectEntryPoints / sizeof kObjectEntryPoints[0];

}  // namespace kzr::host
