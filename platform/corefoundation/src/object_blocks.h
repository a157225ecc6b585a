// Where CF objects live: blocks of the stand-ins' pool (standin/block_pool.h), so that the books
// tell whether an address is a CF object with no table of every object. Blocks come back
// zero-filled; a freed block's first word is null again.
#ifndef KZR_CF_OBJECT_BLOCKS_H
#define KZR_CF_OBJECT_BLOCKS_H

#include <cstddef>

namespace kzr::cf {

// A zero-filled block of at least `size` bytes, or null when memory runs out.
void* NewObjectBlock(size_t size);
// Gives back a block of NewObjectBlock(size).
void FreeObjectBlock(void* block, size_t size);
// Whether `address` is the start of a block handed out and not given back; any value is safe.
bool IsObjectBlock(const void* address);

}  // namespace kzr::cf

#endif
