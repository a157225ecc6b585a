// The MemoryBlock class and its two entries.
#include "values/memory_block.h"

#include <cstdlib>

#include "abi/object_layout.h"
#include "entries/entry_tables.h"
#include "misuse.h"
#include "no_access_page.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

constexpr const char* kMemoryBlockClassName = "MemoryBlock";

MemoryBlockData* DataOf(HostObject* block) { return reinterpret_cast<MemoryBlockData*>(InstanceData(block)); }

uint8_t* BytesOf(const MemoryBlockData* data) { return reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(data->bytes)); }

void DestroyMemoryBlock(HostObject* block) { std::free(BytesOf(DataOf(block))); }

// Returns a new block the caller owns; nil for a negative or too large size, or when memory is
// short. A block of size 0 still has an address.
HostObject* NewMemoryBlockEntry(int32_t size) {
  if (EnterCall("newMemoryBlock") || size < 0 || size > kLargestMemoryBlock) return nullptr;
  void* bytes = std::calloc(size > 0 ? static_cast<size_t>(size) : 1, 1);
  if (bytes == nullptr) return nullptr;
  HostObject* block = CreateObject(FindHostClass(kMemoryBlockClassName));
  if (block == nullptr) {
    std::free(bytes);
    return nullptr;
  }
  MemoryBlockData* data = DataOf(block);
  data->size = size;
  data->bytes = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes));
  data->bytesWord = ActiveHostVersion() < kOpaqueObjectsHostVersion ? data->bytes : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NoAccessPage()));
  return block;
}

// The address of the block's bytes; null (reported) for anything that is not a live block.
void* MemoryBlockGetPtrEntry(HostObject* block) {
  if (EnterCall("memoryBlockGetPtr") || RefusedNil(block, "memoryBlockGetPtr", "a MemoryBlock")) return nullptr;
  if (!IsMemoryBlock(block)) {
    if (CheckLiveObject(block, "memoryBlockGetPtr")) ReportHostMisuse("memoryBlockGetPtr", block, "is not a MemoryBlock");
    return nullptr;
  }
  return BytesOf(DataOf(block));
}

}  // namespace

void AddMemoryBlockClass(HostState& state) {
  AddHostClass(state, {kMemoryBlockClassName, ClassKind::kMemoryBlock, sizeof(MemoryBlockData), nullptr,
                       &DestroyMemoryBlock});
}

bool IsMemoryBlock(const HostObject* object) {
  const HostClass* hostClass = ClassOf(object);
  return hostClass != nullptr && hostClass->kind == ClassKind::kMemoryBlock;
}

std::vector<uint8_t> MemoryBlockBytesOf(HostObject* block) {
  if (!IsMemoryBlock(block)) return {};
  const MemoryBlockData* data = DataOf(block);
  return std::vector<uint8_t>(BytesOf(data), BytesOf(data) + data->size);
}

const EntryPoint kMemoryBlockEntryPoints[] = {
    {"newMemoryBlock", reinterpret_cast<void*>(&NewMemoryBlockEntry)},
    {"memoryBlockGetPtr", reinterpret_cast<void*>(&MemoryBlockGetPtrEntry)},
};
const size_t kMemoryBlockEntryPointCount = sizeof kMemoryBlockEntryPoints / sizeof kMemoryBlockEntryPoints[0];

}  // namespace kzr::host
