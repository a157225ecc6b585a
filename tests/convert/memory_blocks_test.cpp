// CFData as MemoryBlocks where the host cannot make one: data longer than 2,147,483,646 bytes,
// a host that gives no block or no address of its bytes. Each raises "OutOfMemoryException" with
// the data's length and gives nil, and the conversion around it goes on; the block made is
// unlocked. A 64 MB CFData converts whole.
#include <CFStandIn.h>

#include "convert/convert_test.h"

namespace convert_test {
namespace {

using MemoryBlockTest = ConvertTest;

TEST_F(MemoryBlockTest, DataTooLongForABlockRaisesWithItsLengthAndTheFillGoesOn) {
  Hold("a", kCFBooleanTrue);
  HoldValue(kzr::cf::CreateDataReportingLength(2147483647));
  Hold("z", kCFBooleanFalse);
  Host host;
  ObjectRef properties = HolderProperties(host);
  EXPECT_EQ(kzr::HostValueText(host, properties),
            "{String \"a\": Boolean true, String \"value\": nil, String \"z\": Boolean false}");
  ASSERT_EQ(host.Exceptions().size(), 1u);
  EXPECT_EQ(host.Exceptions()[0].errorNumber, 0) << "raised with error number 0";
  EXPECT_EQ(TakeExceptions(host),
            (std::vector<std::string>{"OutOfMemoryException: Failed to allocate a memoryblock with 2147483647 bytes in size."}));
  EXPECT_EQ(host.CallCount("newMemoryBlock"), 0) << "refused before any block is asked for";
}

TEST_F(MemoryBlockTest, ABlockTheHostRefusesRaisesAndOneWithoutAddressIsUnlocked) {
  HoldValue(CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("abc"), 3));
  const std::vector<std::string> raised{"OutOfMemoryException: Failed to allocate a memoryblock with 3 bytes in size."};
  {
    Host host;
    host.FailCall("newMemoryBlock", 1);
    EXPECT_EQ(HeldValueText(host), "nil");
    EXPECT_EQ(TakeExceptions(host), raised);
  }
  Host host({.version = 2019.1});
  host.FailCall("memoryBlockGetPtr", 1);
  ObjectRef root = HolderNode(host);
  const long before = CurrentBooks().hostObjects;
  ObjectRef properties = host.CallMethod(root, "Properties").object();
  EXPECT_EQ(kzr::HostValueText(host, properties), "{String \"value\": nil}");
  EXPECT_EQ(CurrentBooks().hostObjects, before + 2) << "the Dictionary and its key; the block was unlocked";
  EXPECT_EQ(TakeExceptions(host), raised);
}

TEST_F(MemoryBlockTest, SixtyFourMegabytesConvertWhole) {
  std::vector<UInt8> bytes(64 << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<UInt8>(i * 7 + (i >> 20));
  HoldValue(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
  for (std::optional<double> version : {std::optional<double>(2016.4), std::optional<double>(2019.1)}) {
    Host host({.version = version});
    ObjectRef properties = HolderProperties(host);
    ASSERT_TRUE(properties);
    EXPECT_TRUE(host.MemoryBlockBytes(host.DictionaryPairs(properties).at(0).second) == bytes);
  }
}

}  // namespace
}  // namespace convert_test
