// Object blocks: one pool for every CF object the stand-in makes. A block is told handed out by
// its first word, which holds the object's class from the moment it is made until it is freed.
#include "object_blocks.h"

#include <standin/block_pool.h>

namespace kzr::cf {
namespace {

// Made on first use and never freed: objects may be freed during exit.
standin::BlockPool* gBlocks = nullptr;

[[gnu::noinline]] standin::BlockPool* NewBlocks() { return new standin::BlockPool(); }

standin::BlockPool& TheBlocks() { return *(gBlocks != nullptr ? gBlocks : (gBlocks = NewBlocks())); }

}  // namespace

void* NewObjectBlock(size_t size) { return TheBlocks().New(size); }

void FreeObjectBlock(void* block, size_t size) { TheBlocks().Free(block, size); }

bool IsObjectBlock(const void* address) { return TheBlocks().Holds(address); }

}  // namespace kzr::cf
