// CFData as host MemoryBlocks holding a copy of the bytes. Empty data gives nil; data the host
// cannot hold raises "OutOfMemoryException" with the data's length and gives nil.
#include <cstdio>
#include <cstring>
#include <new>

#include "convert/value_conversions.h"
#include "frame/host_calls.h"
#include "frame/host_exceptions.h"
#include "frame/old_host_storage.h"
#include "frame/plugin_globals.h"

namespace {

constexpr CFIndex kLargestBlock = 0x7FFFFFFE;

// The address of the block's bytes: "memoryBlockGetPtr" from 2017.0, word 7 below; null when it
// cannot be had.
void* BytesOfBlock(REALobject block) {
  if (rbversion_rbversion >= kHostVersionOpaqueObjects) return REALMemoryBlockGetPtr(block);
  return OldHostStorage(block);
}

// Returns a new MemoryBlock holding a copy of `length` bytes at `bytes`, which the caller owns;
// nil when the host makes no block or gives no address of its bytes (the block is unlocked then),
// also when the host throws std::bad_alloc.
REALobject NewBlockHolding(const UInt8* bytes, CFIndex length) {
  REALobject block = nullptr;
  try {
    block = REALNewMemoryBlock(length);
    void* target = block != nullptr ? BytesOfBlock(block) : nullptr;
    if (target == nullptr) {
      REALUnlockObject(block);
      return nullptr;
    }
    std::memcpy(target, bytes, static_cast<size_t>(length));
    return block;
  } catch (const std::bad_alloc&) {
    REALUnlockObject(block);
    return nullptr;
  }
}

}  // namespace

// Returns a new MemoryBlock the caller owns, or nil (after raising when the block cannot be made).
REALobject DataToHost(CFTypeRef value) {
  const auto data = static_cast<CFDataRef>(value);
  const UInt8* bytes = CFDataGetBytePtr(data);
  const CFIndex length = CFDataGetLength(data);
  char message[200] = {};
  if (bytes == nullptr || length <= 0) return nullptr;
  REALobject block = length <= kLargestBlock ? NewBlockHolding(bytes, length) : nullptr;
  if (block != nullptr) return block;
  std::snprintf(message, sizeof message, "Failed to allocate a memoryblock with %lld bytes in size.",
                static_cast<long long>(length));
  RaiseException("OutOfMemoryException", message, 0);
  return nullptr;
}
