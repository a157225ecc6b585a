// Object blocks: one list of free blocks per size class (powers of two, so that a block's start
// is told by a mask), chunks of 64 KiB aligned to 64 KiB, and the record of every chunk's class
// by its start (a few hundred chunks for a million objects), kept together in one small table
// rather than at the chunks' starts, which would all fall into the same cache sets. A block is
// told handed out by its first word, which holds the object's class from the moment it is made
// until it is freed.
#include "object_blocks.h"

#include <standin/address_map.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kzr::cf {
namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr size_t kSmallestBlock = 16;
constexpr size_t kLargestClassed = 512;
constexpr size_t kClasses = 6;  // 16, 32, ..., 512 bytes

struct ChunkRecord {
  size_t blockBytes = 0;
};

// A free block: its first word null (no object), its second the next free block.
struct FreeBlock {
  void* noObject;
  FreeBlock* next;
};

struct Blocks {
  FreeBlock* free[kClasses] = {};
  standin::AddressMap<ChunkRecord> chunks;  // by their start
  standin::AddressSet large;   // blocks beyond kLargestClassed bytes, from the C++ heap
};

// Made on first use and never freed: objects may be freed during exit.
Blocks* gBlocks = nullptr;

[[gnu::noinline]] Blocks* NewBlocks() { return new Blocks(); }

Blocks& TheBlocks() { return *(gBlocks != nullptr ? gBlocks : (gBlocks = NewBlocks())); }

size_t ClassOf(size_t size) {
  size_t sizeClass = 0;
  while ((kSmallestBlock << sizeClass) < size) ++sizeClass;
  return sizeClass;
}

size_t BlockBytes(size_t sizeClass) { return kSmallestBlock << sizeClass; }

// Carves a new chunk into blocks of class `sizeClass` onto its free list; false without memory.
bool AddChunk(Blocks& blocks, size_t sizeClass) {
  char* chunk = static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
  if (chunk == nullptr) return false;
  std::memset(chunk, 0, kChunkBytes);
  const size_t blockBytes = BlockBytes(sizeClass);
  for (size_t i = kChunkBytes / blockBytes; i-- > 0;) {
    auto* block = reinterpret_cast<FreeBlock*>(chunk + i * blockBytes);
    block->next = blocks.free[sizeClass];
    blocks.free[sizeClass] = block;
  }
  blocks.chunks.Insert(chunk, ChunkRecord{blockBytes});
  return true;
}

void* NewLargeBlock(Blocks& blocks, size_t size) {
  void* block = ::operator new(size, std::nothrow);
  if (block == nullptr) return nullptr;
  std::memset(block, 0, size);
  blocks.large.Insert(block);
  return block;
}

}  // namespace

void* NewObjectBlock(size_t size) {
  Blocks& blocks = TheBlocks();
  if (size == 0 || size > kLargestClassed) return NewLargeBlock(blocks, size);
  const size_t sizeClass = ClassOf(size);
  if (blocks.free[sizeClass] == nullptr && !AddChunk(blocks, sizeClass)) return nullptr;
  FreeBlock* block = blocks.free[sizeClass];
  blocks.free[sizeClass] = block->next;
  block->next = nullptr;
  return block;
}

void FreeObjectBlock(void* block, size_t size) {
  Blocks& blocks = TheBlocks();
  if (size == 0 || size > kLargestClassed) {
    blocks.large.Erase(block);
    ::operator delete(block);
    return;
  }
  const size_t sizeClass = ClassOf(size);
  std::memset(block, 0, BlockBytes(sizeClass));
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = blocks.free[sizeClass];
  blocks.free[sizeClass] = freed;
}

bool IsObjectBlock(const void* address) {
  Blocks& blocks = TheBlocks();
  const auto at = reinterpret_cast<uintptr_t>(address);
  const ChunkRecord* record = blocks.chunks.Find(reinterpret_cast<const void*>(at & ~(kChunkBytes - 1)));
  if (record == nullptr) return blocks.large.Contains(address);
  return (at & (record->blockBytes - 1)) == 0 && *static_cast<void* const*>(address) != nullptr;
}

}  // namespace kzr::cf
