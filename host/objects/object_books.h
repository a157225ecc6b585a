// The host's books on objects: making instances, locks, destruction at the last unlock and which
// addresses are live objects. Any pointer value may be passed: nothing but the books' own blocks
// is read.
#ifndef KZR_HOST_OBJECTS_OBJECT_BOOKS_H
#define KZR_HOST_OBJECTS_OBJECT_BOOKS_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "objects/host_class.h"

namespace kzr::host {

// Returns a new instance with one lock that the caller owns: decoy words up to the class's data
// offset, instance data zero-filled, then the constructor run. Nil when the class is null, its
// data size or offset is absurd or memory is short. The decoys are checked when the object is
// destroyed; a word changed there is reported as a misuse.
HostObject* CreateObject(const std::shared_ptr<HostClass>& hostClass);

bool IsLiveObject(const HostObject* object);
// True when `object` is live; for anything else but nil reports a misuse of `caller`.
bool CheckLiveObject(const HostObject* object, const char* caller);

// Adds one lock to a live object; nil is ignored, anything else is reported under `caller`.
void AddObjectLock(HostObject* object, const char* caller);
// Drops one lock; the last one runs the destructor and frees the object.
void DropObjectLock(HostObject* object, const char* caller);

// For live objects only; null, 0 or nullptr otherwise.
HostClass* ClassOf(const HostObject* object);
// The address of the object's instance data: the object plus its class's data offset (word 4 of
// a plug-in class's definition). Everything in the host that reads or writes instance data goes
// through here.
char* InstanceData(HostObject* object);
int32_t ObjectLockCount(const HostObject* object);
// The object's place in creation order (1 for the first made); 0 for anything not live.
uint32_t ObjectSerial(const HostObject* object);

size_t LiveObjectCount();

// How many destroyed objects are kept out of reuse, so that a late lock or unlock is recognised
// (100,000 at load time); lowering it frees the oldest at once.
void SetObjectQuarantineLimit(size_t objects);

// Off at load time. While on, a destroyed object's block skips the quarantine and is given to
// the next object of the same size, so that a test can meet a new object at the address of one
// destroyed before it, whatever the allocator does. Turning it off frees the blocks kept.
void SetObjectAddressReuse(bool reuse);

}  // namespace kzr::host

#endif
