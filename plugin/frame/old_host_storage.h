// The storage word of hosts below 2017.0: such hosts keep the address of an array's element
// table and of a MemoryBlock's bytes at word 7 of the object. Newer hosts keep a word there that
// must never be read; they hand out the same through entry points only.
#ifndef KZR_PLUGIN_FRAME_OLD_HOST_STORAGE_H
#define KZR_PLUGIN_FRAME_OLD_HOST_STORAGE_H

#include "frame/host_abi.h"
#include "frame/plugin_globals.h"

// The address at word 7 of `object` on a host below 2017.0 (may be null); null on newer hosts,
// without reading the object.
inline void* OldHostStorage(REALobject object) {
  if (rbversion_rbversion >= kHostVersionOpaqueObjects) return nullptr;
  return *reinterpret_cast<void* const*>(reinterpret_cast<const char*>(object) + kHostStorageWordOffset);
}

#endif
