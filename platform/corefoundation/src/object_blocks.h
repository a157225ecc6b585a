// Where CF objects live: blocks of a few sizes carved out of chunks that are aligned to their own
// size, so that the books tell whether an address is the start of a block they handed out from
// the chunk's record alone, with no table of every object (which a registry of a million values
// would spread over more memory than the caches hold). Blocks come back zero-filled; a freed
// block's first word is null again. The largest objects come from the C++ heap, counted apart.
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
