// Scope guards for what plug-in code owns for the length of one call: a host string holding one
// lock (unlocked at scope end) and a block from the C heap (freed at scope end), also when an
// exception passes.
#ifndef KZR_PLUGIN_TEXT_OWNED_BLOCKS_H
#define KZR_PLUGIN_TEXT_OWNED_BLOCKS_H

#include <cstdlib>
#include <memory>

#include "frame/host_calls.h"

struct HostStringUnlocker {
  void operator()(REALstring string) const { REALUnlockString(string); }
};
// Holds one lock of a host string and gives it up at scope end.
using OwnedHostString = std::unique_ptr<REALstringStruct, HostStringUnlocker>;

struct HeapBlockFreer {
  void operator()(void* block) const { std::free(block); }
};
// Holds a block from calloc and frees it at scope end.
template <typename Element>
using HeapBlock = std::unique_ptr<Element, HeapBlockFreer>;

#endif
