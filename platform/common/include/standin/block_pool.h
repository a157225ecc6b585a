// BlockPool: where the stand-ins keep records they must tell apart from any other address (CF
// objects, host objects, host strings). Blocks of a few sizes are carved out of chunks aligned to
// their own size, so that whether an address is the start of a block handed out is told from the
// chunk's record alone, with no table of every record (which a million records would spread over
// more memory than the caches hold). One list of free blocks per size class (powers of two, so
// that a block's start is told by a mask); chunks of 64 KiB aligned to 64 KiB; every chunk's class
// in one byte of a table indexed by the chunk's number (64 KiB for the 32-bit address space of the
// host process; a few hundred chunks for a million records, so few of its lines are ever read),
// rather than at the chunks' starts, which would all fall into the same cache sets.
// Blocks come back zero-filled. A block counts as handed out while its first word is not null:
// every record kept here holds something there from the moment it is made until it is freed.
// The largest records come from the C++ heap, counted apart. Chunks are kept for the process's
// life.
#ifndef KZR_STANDIN_BLOCK_POOL_H
#define KZR_STANDIN_BLOCK_POOL_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "standin/address_map.h"

namespace kzr::standin {

static_assert(sizeof(void*) == 4, "the chunk table covers the 32-bit address space of the host process");

class BlockPool {
 public:
  // A zero-filled block of at least `size` bytes, or null when memory runs out.
  void* New(size_t size) {
    if (size == 0 || size > kLargestClassed) return NewLarge(size);
    const size_t sizeClass = ClassOf(size);
    if (free_[sizeClass] == nullptr && !AddChunk(sizeClass)) return nullptr;
    FreeBlock* block = free_[sizeClass];
    free_[sizeClass] = block->next;
    block->next = nullptr;
    return block;
  }

  // Gives back a block of New(size).
  void Free(void* block, size_t size) {
    if (size == 0 || size > kLargestClassed) {
      large_.Erase(block);
      ::operator delete(block);
      return;
    }
    const size_t sizeClass = ClassOf(size);
    std::memset(block, 0, BlockBytes(sizeClass));
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_[sizeClass];
    free_[sizeClass] = freed;
  }

  // Whether `address` is the start of a block handed out and not given back whose first word is
  // not null (of the largest blocks, only whether it is handed out); any value is safe, nothing
  // outside the pool's own blocks is read.
  bool Holds(const void* address) const {
    const auto at = reinterpret_cast<uintptr_t>(address);
    const uint8_t mark = chunkMarks_[at >> kChunkShift];
    if (mark == kNoChunk) return large_.Contains(address);
    return (at & (BlockBytes(mark - 1) - 1)) == 0 && *static_cast<void* const*>(address) != nullptr;
  }

 private:
  static constexpr unsigned kChunkShift = 16;
  static constexpr size_t kChunkBytes = size_t{1} << kChunkShift;
  static constexpr size_t kChunks = size_t{1} << (32 - kChunkShift);
  static constexpr uint8_t kNoChunk = 0;  // else the chunk's size class plus one
  static constexpr size_t kSmallestBlock = 16;
  static constexpr size_t kLargestClassed = 512;
  static constexpr size_t kClasses = 6;  // 16, 32, ..., 512 bytes

  // A free block: its first word null (nothing held), its second the next free block.
  struct FreeBlock {
    void* nothingHeld;
    FreeBlock* next;
  };

  static size_t ClassOf(size_t size) {
    size_t sizeClass = 0;
    while ((kSmallestBlock << sizeClass) < size) ++sizeClass;
    return sizeClass;
  }

  static size_t BlockBytes(size_t sizeClass) { return kSmallestBlock << sizeClass; }

  // Carves a new chunk into blocks of class `sizeClass` onto its free list; false without memory.
  bool AddChunk(size_t sizeClass) {
    char* chunk = static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
    if (chunk == nullptr) return false;
    std::memset(chunk, 0, kChunkBytes);
    const size_t blockBytes = BlockBytes(sizeClass);
    for (size_t i = kChunkBytes / blockBytes; i-- > 0;) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
      block->next = free_[sizeClass];
      free_[sizeClass] = block;
    }
    chunkMarks_[reinterpret_cast<uintptr_t>(chunk) >> kChunkShift] = static_cast<uint8_t>(sizeClass + 1);
    return true;
  }

  void* NewLarge(size_t size) {
    void* block = ::operator new(size, std::nothrow);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, size);
    large_.Insert(block);
    return block;
  }

  FreeBlock* free_[kClasses] = {};
  uint8_t chunkMarks_[kChunks] = {};  // by the chunk's number: its address over kChunkBytes
  AddressSet large_;                // blocks beyond kLargestClassed bytes, from the C++ heap
};

}  // namespace kzr::standin

#endif
