// MemoryBlocks: "newMemoryBlock" makes zero-filled bytes whose address "memoryBlockGetPtr" gives
// and, below host version 2017.0, word 7 of the block too (an unreadable page from 2017.0); sizes
// the host cannot make give nil.
#include <cstring>

#include "abi/object_layout.h"
#include "no_access_page.h"
#include "plugin_side.h"
#include "support/balanced_books.h"
#include "support/host_versions.h"
#include "values/memory_block.h"

namespace kzr::host {
namespace {

// Runs each check once for every entry of kHostVersions, on a host that loads no plug-in, reaching
// the block entries by name as a plug-in would. NewBlock adopts the lock that the creating entry
// hands out, so a block goes when its ObjectRef does. Pointer gives the address that the plug-in
// side sees, and host.MemoryBlockBytes reads the same block from the host's side, so each test can
// hold one view against the other.
class MemoryBlockTest : public BalancedBooksTest, public testing::WithParamInterface<HostVersion> {
 protected:
  Host host{{.version = GetParam().version, .loadPlugin = false}};

  ObjectRef NewBlock(int32_t size) {
    return ObjectRef::Adopt(AsHostObject(EntryAs<NewMemoryBlockProc>(host, "newMemoryBlock")(size)));
  }
  void* Pointer(const ObjectRef& block) {
    return EntryAs<MemoryBlockGetPtrProc>(host, "memoryBlockGetPtr")(AsPluginObject(block.get()));
  }
};

TEST_P(MemoryBlockTest, BytesAreReachedThroughTheEntryAndBelow2017ThroughWord7) {
  ObjectRef block = NewBlock(5);
  ASSERT_TRUE(block);
  auto* bytes = static_cast<uint8_t*>(Pointer(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(host.MemoryBlockBytes(block), std::vector<uint8_t>(5, 0));
  std::memcpy(bytes, "hello", 5);
  EXPECT_EQ(host.MemoryBlockBytes(block), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  uint32_t word7;
  std::memcpy(&word7, reinterpret_cast<char*>(block.get()) + kMemoryBlockBytesWordOffset, sizeof word7);
  // A host with no version counts as an old one, so it must show the address too; 2017.0 itself
  // already belongs to the hosts that hide it. The word is 32 bits wide, hence the narrowing of
  // both addresses.
  const bool exposed = !GetParam().version || *GetParam().version < 2017.0;
  EXPECT_EQ(word7, exposed ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes)) : static_cast<uint32_t>(reinterpret_cast<uintptr_t>(NoAccessPage())));
}

TEST_P(MemoryBlockTest, AnEmptyBlockHasAnAddressAndImpossibleSizesGiveNil) {
  ObjectRef empty = NewBlock(0);
  ASSERT_TRUE(empty);
  EXPECT_NE(Pointer(empty), nullptr);
  EXPECT_TRUE(host.MemoryBlockBytes(empty).empty());
  EXPECT_FALSE(NewBlock(-1));
  EXPECT_FALSE(NewBlock(kLargestMemoryBlock + 1));
  EXPECT_FALSE(NewBlock(INT32_MAX));
}

TEST_P(MemoryBlockTest, WhatIsNoBlockHasNoAddress) {
  ObjectRef exception = host.NewInstance("RuntimeException");
  EXPECT_EQ(Pointer(exception), nullptr);
  // Taking the reports here also clears them, so the exact comparison below sees the nil's report
  // alone.
  EXPECT_EQ(TakeHostMisuses().size(), 1u);
  EXPECT_EQ(Pointer(ObjectRef()), nullptr);
  EXPECT_EQ(TakeHostMisuses(), (std::vector<std::string>{"memoryBlockGetPtr: (nil) is nil where it takes a MemoryBlock"})) << "nil is misuse";

  // The test-side reader throws for a wrong object, where the entry reports misuse and gives null.
  EXPECT_THROW(host.MemoryBlockBytes(exception), std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(HostVersions, MemoryBlockTest, testing::ValuesIn(kHostVersions), HostVersionName);

}  // namespace
}  // namespace kzr::host
