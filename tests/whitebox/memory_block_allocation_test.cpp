// White-box only, for no host of the tables throws: a host whose MemoryBlock entries throw
// std::bad_alloc. The conversion of a CFData catches it, raises "OutOfMemoryException" with the
// data's length, unlocks a block already made and gives nil.
#include <new>

#include "convert/cf_type_conversion.h"
#include "whitebox/entry_interception.h"
#include "whitebox/plugin_with_host.h"

namespace kzr::whitebox {
namespace {

class MemoryBlockAllocationTest : public PluginWithHostTest, public testing::WithParamInterface<const char*> {};

TEST_P(MemoryBlockAllocationTest, AnAllocationFailureThrownByTheHostEndsInOutOfMemory) {
  host::Host& host = StartHost({.version = 2019.1});
  CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("1234567"), 7);
  ThrowOnNextCall(GetParam(), [] { throw std::bad_alloc(); });
  EXPECT_EQ(GetCFTypeAsVariant(data), nullptr);
  CFRelease(data);
  const std::vector<host::RaisedException> raised = host.TakeExceptions();
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].className, "OutOfMemoryException");
  EXPECT_EQ(raised[0].message, "Failed to allocate a memoryblock with 7 bytes in size.");
  EXPECT_EQ(raised[0].messageEncoding, host::kEncodingUTF8);
}

INSTANTIATE_TEST_SUITE_P(ThrowingEntries, MemoryBlockAllocationTest, testing::Values("newMemoryBlock", "memoryBlockGetPtr"));

}  // namespace
}  // namespace kzr::whitebox
