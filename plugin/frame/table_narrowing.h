// Rewriting of definition tables into the narrower layout that hosts of structure version 9 read.
// The narrowed entry tables are new allocations that the registered definitions point to for the
// life of the process; they are never freed.
#ifndef KZR_PLUGIN_FRAME_TABLE_NARROWING_H
#define KZR_PLUGIN_FRAME_TABLE_NARROWING_H

#include <cstddef>
#include <cstdint>

#include "frame/host_abi.h"

// Returns a zero-filled table of `count` entries of `narrowSize` bytes, each the leading bytes of
// the matching `wideSize`-byte entry; null when `table` is null, `count` is 0, the size would reach
// 2^31 bytes or memory is short.
void* NarrowTable(const void* table, uint32_t count, size_t wideSize, size_t narrowSize);

// Returns a new table of `count` 40-byte property entries cut from the 48-byte ones, or null.
REALproperty* FixProperties(REALproperty* table, uint32_t count);

// Rewrites words 0 to 24 of `definition` in the version-9 class layout; words 25 to 28 stay.
void NarrowClassDefinition(REALclassDefinition* definition, uint32_t version);

// Rewrites words 0 to 11 of `definition` in the version-9 module layout.
void NarrowModuleDefinition(REALmoduleDefinition* definition, uint32_t version);

#endif
