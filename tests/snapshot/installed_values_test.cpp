// The values a snapshot may hold beyond a property list's reach reach the registry as a Mac
// holds them: a set as a CFSet of its members in the order shown, a value the snapshot shows as
// nothing as kCFNull (in a table, an array, a dictionary and a set), and integers with every bit
// of their 64-bit pattern.
#include "snapshot_fixture.h"

#include <snapshot/registry_installer.h>

#include <CoreFoundation/CoreFoundation.h>
#include <IOKit/IOKitLib.h>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyArray;
using snapshot::PropertyDictionary;
using snapshot::PropertySet;
using snapshot::PropertyUnknown;
using snapshot::PropertyValue;

// Installs a registry of one root entry, reads its property table back through IOKit and compares
// the members with CoreFoundation's own accessors. InstallRoot has to run before RootProperties,
// which returns a table the test owns; Member, SetIntegers and Int64Of then look into that table.
// What Member returns is borrowed from the table, so the tests release the table last.
PropertyValue Integer(int64_t value) { return PropertyValue(value); }

// A registry of the root alone, holding `properties`, installed.
void InstallRoot(PropertyDictionary properties) {
  snapshot::RegistryModel model;
  model.PlaneNamed("IOService");
  // The only entry, at index 0; model.root is never assigned here, so its initial value has to
  // name this one.
  model.entries.emplace_back();
  model.entries[0].classChain = model.InternClassChain({"IORegistryEntry"});
  model.entries[0].name = "Root";
  model.entries[0].properties = PropertyValue(std::move(properties));
  snapshot::InstallRegistry(model);
}

// The root's property table, which the caller releases.
CFDictionaryRef RootProperties() {
  const io_registry_entry_t root = IORegistryGetRootEntry(kIOMasterPortDefault);
  CFMutableDictionaryRef properties = nullptr;
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void. After a failure the
  // pointer can still be null, which the tests' ASSERT_TRUE catches.
  EXPECT_EQ(IORegistryEntryCreateCFProperties(root, &properties, kCFAllocatorDefault, 0), 0);
  IOObjectRelease(root);
  return properties;
}

// The value under `key`, found by a temporary string of equal text; null when the key is absent,
// and not to be released by the caller.
CFTypeRef Member(CFDictionaryRef dictionary, const char* key) {
  CFStringRef name = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  CFTypeRef value = CFDictionaryGetValue(dictionary, name);
  CFRelease(name);
  return value;
}

int64_t Int64Of(CFTypeRef number) {
  int64_t value = 0;
  EXPECT_EQ(CFGetTypeID(number), CFNumberGetTypeID());
  // CFNumberGetValue returns false when the conversion loses information, so this also checks that
  // the number fits 64 signed bits.
  EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(number), kCFNumberSInt64Type, &value));
  return value;
}

// The integers of a CFSet of CFNumbers, in the order the set gives them.
std::vector<int64_t> SetIntegers(CFTypeRef set) {
  EXPECT_EQ(CFGetTypeID(set), CFSetGetTypeID());
  // CFSetGetValues takes no length and writes one pointer per member, so the buffer must have the
  // set's count first.
  std::vector<const void*> members(static_cast<size_t>(CFSetGetCount(static_cast<CFSetRef>(set))));
  CFSetGetValues(static_cast<CFSetRef>(set), members.data());
  std::vector<int64_t> integers;
  for (const void* member : members) integers.push_back(Int64Of(member));
  return integers;
}

class InstalledValueTest : public SnapshotTest {};

// The members 218, 697, 199 are in neither rising nor falling order, so a set that gave them
// sorted would fail; so would 3, 1 if sorted upwards.
TEST_F(InstalledValueTest, ASetBecomesACFSetOfItsMembersInTheOrderShown) {
  InstallRoot({{"InUseByPIDs", PropertyValue(PropertySet{{Integer(0xda), Integer(0x2b9), Integer(0xc7)}})},
               {"Empty", PropertyValue(PropertySet{})},
               {"Sets", PropertyValue(PropertyArray{PropertyValue(PropertySet{{Integer(3), Integer(1)}})})}});
  CFDictionaryRef properties = RootProperties();
  ASSERT_TRUE(properties);
  EXPECT_EQ(SetIntegers(Member(properties, "InUseByPIDs")), (std::vector<int64_t>{0xda, 0x2b9, 0xc7}));
  EXPECT_EQ(SetIntegers(Member(properties, "Empty")), std::vector<int64_t>{});
  CFTypeRef sets = Member(properties, "Sets");
  ASSERT_EQ(CFGetTypeID(sets), CFArrayGetTypeID());
  EXPECT_EQ(SetIntegers(CFArrayGetValueAtIndex(static_cast<CFArrayRef>(sets), 0)), (std::vector<int64_t>{3, 1}));
  CFRelease(properties);
}

// kCFNull is a single object, so comparing pointers is enough. It differs from the null pointer
// that Member gives for an absent key, so a dropped value fails too.
TEST_F(InstalledValueTest, AValueShownAsNothingIsCFNullWhereverItStands) {
  InstallRoot({{"Product", PropertyValue(PropertyUnknown{})},
               {"Users", PropertyValue(PropertyArray{PropertyValue(PropertyDictionary{{"kCGSessionLongUserNameKey", PropertyValue(PropertyUnknown{})}}),
                                                     PropertyValue(PropertyUnknown{})})},
               {"InSet", PropertyValue(PropertySet{{PropertyValue(PropertyUnknown{})}})}});
  CFDictionaryRef properties = RootProperties();
  ASSERT_TRUE(properties);
  EXPECT_EQ(CFDictionaryGetCount(properties), 3);
  EXPECT_EQ(Member(properties, "Product"), kCFNull);
  const auto users = static_cast<CFArrayRef>(Member(properties, "Users"));
  ASSERT_EQ(CFArrayGetCount(users), 2);
  EXPECT_EQ(Member(static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(users, 0)), "kCGSessionLongUserNameKey"), kCFNull);
  EXPECT_EQ(CFArrayGetValueAtIndex(users, 1), kCFNull);
  const auto inSet = static_cast<CFSetRef>(Member(properties, "InSet"));
  // Must stop the test on any other count: CFSetGetValues below writes into room for one pointer.
  ASSERT_EQ(CFSetGetCount(inSet), 1);
  const void* member = nullptr;
  CFSetGetValues(inSet, &member);
  EXPECT_EQ(member, kCFNull);
  CFRelease(properties);
}

struct IntegerCase {
  const char* name;
  int64_t pattern;
};

// Patterns above INT64_MAX are written as the negative number with the same bits: 2^63 is
// INT64_MIN, and 0xFFFFFF8012345678 is -549450393992. 0xFFFFFFFF must come back as 4294967295;
// passing through a signed 32-bit integer would make it -1.
const IntegerCase kIntegers[] = {
    {"Zero", 0},
    {"Negative", -1204},
    {"Top32Bits", 0xFFFFFFFFll},
    {"LargestSigned", INT64_MAX},
    {"TwoTo63", INT64_MIN},
    {"AllOnes", -1},
    {"HighBitsOfAnAddress", static_cast<int64_t>(0xFFFFFF8012345678ull)},
};

class InstalledIntegerTest : public SnapshotTest, public testing::WithParamInterface<IntegerCase> {};

TEST_P(InstalledIntegerTest, KeepsEveryBitOfItsPattern) {
  InstallRoot({{"n", Integer(GetParam().pattern)}});
  CFDictionaryRef properties = RootProperties();
  ASSERT_TRUE(properties);
  EXPECT_EQ(Int64Of(Member(properties, "n")), GetParam().pattern);
  CFRelease(properties);
}

INSTANTIATE_TEST_SUITE_P(Patterns, InstalledIntegerTest, testing::ValuesIn(kIntegers),
                         [](const testing::TestParamInfo<IntegerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
