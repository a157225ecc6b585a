// Host objects in memory as plug-ins see them: a 24-byte header, then the instance data at the
// offset the object's class keeps. The host's own classes keep theirs right after the header:
// arrays their element table and MemoryBlocks their bytes (hosts below 2017.0) in word 7, sibling wrappers their CF reference
// at byte 24 and their tag at byte 32, a layout fixed across the family. Each plug-in class gets
// an offset of its own further on, the words between header and instance data holding decoys,
// so that a plug-in that finds its fields anywhere but at word 4 of its class definition reads
// decoys and overwrites them.
#ifndef KZR_HOST_ABI_OBJECT_LAYOUT_H
#define KZR_HOST_ABI_OBJECT_LAYOUT_H

#include <cstddef>
#include <cstdint>

namespace kzr::host {

struct HostClass;

struct ObjectHeader {
  HostClass* hostClass;
  int32_t lockCount;  // the object is destroyed when this drops to 0
  uint32_t magic;     // kLiveObjectMagic while live, kDeadObjectMagic once destroyed
  uint32_t tailSize;  // bytes after the header: the decoy words, the instance data, the guard words
  uint32_t serial;    // creation order, named in misuse reports
  uint32_t dying;     // 1 while the destructor runs
};

constexpr uint32_t kObjectHeaderSize = 24;
constexpr uint32_t kLiveObjectMagic = 0x4B5A4F42;  // "BOZK" in memory
constexpr uint32_t kDeadObjectMagic = 0xDEADB0B0;

// The instance data offset of the plug-in class registered after `registeredBefore` others in the
// same host: 32, 40, 48, ... never the header size and never the offset of another class.
constexpr uint32_t PluginClassDataOffset(size_t registeredBefore) {
  return kObjectHeaderSize + 8 * static_cast<uint32_t>(registeredBefore + 1);
}

// Word i between the header and the instance data holds kDecoyWord + i.
constexpr uint32_t kDecoyWord = 0xDEC0DE00;

// Word i after the instance data holds kGuardWord + i: objects share pool chunks, so a write past
// an object's data would land on the next object unseen by the memory checkers.
constexpr uint32_t kGuardWord = 0x6A4D0000;
constexpr uint32_t kGuardWordCount = 2;

// What word 7 of an array holds: its element table (hosts below 2017.0), null (such a host whose
// arrays keep their table elsewhere) or the address of a page never to be read (2017.0 on).
enum TableWordRule : uint32_t { kTableWordNoAccess = 0, kTableWordFollowsTable = 1, kTableWordNull = 2 };

// The instance data of every host array: its word 1 is word 7 of the object.
struct ArrayData {
  int32_t count;
  uint32_t tableWord;  // as tableWordRule says
  int32_t capacity;
  uint32_t elements;      // the element table itself: one object reference per element, index 0 first
  int32_t elementType;
  uint32_t tableWordRule;  // a TableWordRule
};

// The instance data of every MemoryBlock: its word 1 is word 7 of the object.
struct MemoryBlockData {
  int32_t size;
  uint32_t bytesWord;  // the bytes below 2017.0, else the address of a page never to be read
  uint32_t bytes;      // the bytes themselves, from the C heap
};

// The instance data of every sibling wrapper.
struct SiblingWrapperData {
  uint32_t reference;    // byte 24: the wrapped CF reference, retained
  uint32_t siblingWord;  // byte 28: the sibling's own
  uint32_t tag;          // byte 32
};

// Hosts from this version on keep word 7 of arrays and MemoryBlocks to themselves (a decoy there).
constexpr double kOpaqueObjectsHostVersion = 2017.0;

constexpr uint32_t kSiblingWrapperTag = 0x52424346;
constexpr uint32_t kSiblingOwnWord = 0x53424C47;
constexpr size_t kArrayTableWordOffset = 28;
constexpr size_t kMemoryBlockBytesWordOffset = 28;
constexpr size_t kWrapperReferenceOffset = 24;
constexpr size_t kWrapperTagOffset = 32;

static_assert(sizeof(ObjectHeader) == kObjectHeaderSize, "a 24-byte header");
static_assert(PluginClassDataOffset(0) != kObjectHeaderSize && PluginClassDataOffset(1) != PluginClassDataOffset(0),
              "each plug-in class its own offset");
static_assert(kObjectHeaderSize + offsetof(ArrayData, tableWord) == kArrayTableWordOffset, "array word 7");
static_assert(kObjectHeaderSize + offsetof(MemoryBlockData, bytesWord) == kMemoryBlockBytesWordOffset,
              "MemoryBlock word 7");
static_assert(kObjectHeaderSize + offsetof(SiblingWrapperData, reference) == kWrapperReferenceOffset,
              "wrapper reference at byte 24");
static_assert(kObjectHeaderSize + offsetof(SiblingWrapperData, tag) == kWrapperTagOffset, "wrapper tag at byte 32");
static_assert(sizeof(SiblingWrapperData) == 12, "12 bytes of wrapper instance data");

}  // namespace kzr::host

#endif
