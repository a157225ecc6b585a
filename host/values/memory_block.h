// MemoryBlocks: "newMemoryBlock" makes a block of zero-filled bytes, "memoryBlockGetPtr" hands
// out their address. Below host version 2017.0 word 7 of the block holds that address too; from
// 2017.0 it points to a page that must never be read.
#ifndef KZR_HOST_VALUES_MEMORY_BLOCK_H
#define KZR_HOST_VALUES_MEMORY_BLOCK_H

#include <cstdint>
#include <vector>

#include "host_state.h"

namespace kzr::host {

struct HostObject;

// The largest block the host makes, as a 32-bit host whose address space is mostly taken.
constexpr int32_t kLargestMemoryBlock = 1 << 28;

void AddMemoryBlockClass(HostState& state);

bool IsMemoryBlock(const HostObject* object);
// A copy of a live block's bytes; empty for anything else.
std::vector<uint8_t> MemoryBlockBytesOf(HostObject* block);

}  // namespace kzr::host

#endif
