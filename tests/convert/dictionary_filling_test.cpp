// Filling host Dictionaries: the setter is loaded once per run of pairs into one Dictionary, again
// after a nested fill (the cache read only after both of a pair's conversions, so that a nested
// value enumerated first costs no second load), and afresh for a Dictionary at the address of one
// filled before; without
// "REALLoadObjectMethod" the Dictionary comes back empty and every converted value is unlocked.
#include <cstdio>

#include "convert/convert_test.h"
#include "objects/object_books.h"

namespace convert_test {
namespace {

using DictionaryFillingTest = ConvertTest;

// Reads the Host's counters after Properties has filled a Dictionary: setter lookups per
// Dictionary, setter calls in total, and host objects still alive. The tests vary what comes
// between two stores, whether an address is reused, and what the Host lacks. A number made here
// belongs to the caller: after Hold it must still be released, while NewArray and NewDictionary
// release it themselves.
CFTypeRef Int32(int32_t value) { return NewNumber(kCFNumberSInt32Type, value); }

TEST_F(DictionaryFillingTest, AHundredFlatPairsLoadTheSetterOnceAndCallItAHundredTimes) {
  for (int i = 0; i < 100; ++i) {
    char key[8];
    std::snprintf(key, sizeof key, "k%d", i);
    CFTypeRef value = Int32(i);
    Hold(key, value);
    CFRelease(value);
  }
  Host host;
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  EXPECT_EQ(host.DictionaryPairs(properties).size(), 100u);
  EXPECT_EQ(host.MethodLookupCount(properties), 1);
  EXPECT_EQ(host.CallCount("Dictionary.Value"), 100);
}

// A pair's value is converted before its key: the host refusing its first MemoryBlock refuses the
// value's.
TEST_F(DictionaryFillingTest, EachPairsValueIsConvertedBeforeItsKey) {
  CFDataRef key = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("ab"), 2);
  CFDataRef value = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("abc"), 3);
  HoldValue(NewDictionary({{key, value}}));
  Host host;
  host.FailCall("newMemoryBlock", 1);
  EXPECT_EQ(HeldValueText(host), "{MemoryBlock 6162: nil}");
  EXPECT_EQ(TakeExceptions(host),
            (std::vector<std::string>{"OutOfMemoryException: Failed to allocate a memoryblock with 3 bytes in size."}));
}

struct NestedCase {
  const char* name;
  std::function<CFTypeRef()> value;  // the value of the pair enumerated at `at` (0, 1 or 2)
  int outerLookups;
  int innerLookups;  // -1: the value is no Dictionary
  size_t at = 1;
};

void PrintTo(const NestedCase& c, std::ostream* out) { *out << c.name; }

class NestedFillTest : public ConvertTest, public testing::WithParamInterface<NestedCase> {};

TEST_P(NestedFillTest, AfterANestedFillTheOuterSetterIsLoadedAgain) {
  std::vector<CFTypeRef> values{Int32(1), Int32(2), Int32(3)};
  CFRelease(values[GetParam().at]);
  values[GetParam().at] = GetParam().value();
  Hold("a", values[0]);
  Hold("b", values[1]);
  Hold("c", values[2]);
  for (CFTypeRef value : values) CFRelease(value);
  Host host;
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  std::vector<std::pair<ObjectRef, ObjectRef>> pairs = host.DictionaryPairs(properties);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(host.MethodLookupCount(properties), GetParam().outerLookups);
  if (GetParam().innerLookups >= 0) {
    ASSERT_EQ(host.ClassName(pairs[GetParam().at].second), "Dictionary");
    EXPECT_EQ(host.MethodLookupCount(pairs[GetParam().at].second), GetParam().innerLookups);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SecondValues, NestedFillTest,
    testing::Values(NestedCase{"NonEmptyDictionary", [] { return CFTypeRef(NewDictionary({{NewString("x"), Int32(9)}})); }, 2, 1},
                    NestedCase{"EmptyDictionary", [] { return CFTypeRef(NewDictionary({})); }, 2, 0},
                    NestedCase{"DictionaryInAnArray",
                               [] { return CFTypeRef(NewArray({NewDictionary({{NewString("x"), Int32(9)}})})); }, 2, -1},
                    NestedCase{"Scalar", [] { return Int32(2); }, 1, -1},
                    NestedCase{"NonEmptyDictionaryFirst", [] { return CFTypeRef(NewDictionary({{NewString("x"), Int32(9)}})); },
                               1, 1, 0},
                    NestedCase{"NonEmptyDictionaryLast", [] { return CFTypeRef(NewDictionary({{NewString("x"), Int32(9)}})); },
                               2, 1, 2}),
    [](const testing::TestParamInfo<NestedCase>& info) { return info.param.name; });

// Reuses the addresses of destroyed host objects for its lifetime.
struct AddressReuse {
  // The switch outlives any one Host, so the destructor turns it off even when an ASSERT leaves
  // the test early.
  AddressReuse() { kzr::host::SetObjectAddressReuse(true); }
  ~AddressReuse() { kzr::host::SetObjectAddressReuse(false); }
};

TEST_F(DictionaryFillingTest, TwoFillsIntoDictionariesAtTheSameAddressEachLoadTheirSetter) {
  Hold("a", kCFBooleanTrue);
  // Declared before the Host and so destroyed after it: reuse stays on until the Host is gone.
  AddressReuse reuse;
  Host host;
  // Both Properties calls use this one node, so the test creates no other node that could take the
  // freed address between them.
  ObjectRef node = HolderNode(host);
  ObjectRef first = host.CallMethod(node, "Properties").object();
  EXPECT_EQ(host.MethodLookupCount(first), 1);
  // Kept only for comparison; after the reset it must not be dereferenced.
  const auto* address = first.get();
  first.reset();
  ObjectRef second = host.CallMethod(node, "Properties").object();
  ASSERT_EQ(second.get(), address) << "the test needs the second Dictionary where the first was";
  // A setter remembered by the Dictionary's address alone would be taken as still loaded, and this
  // count would be 0.
  EXPECT_EQ(host.MethodLookupCount(second), 1);
  EXPECT_EQ(kzr::HostValueText(host, second), "{String \"a\": Boolean true}");
}

TEST_F(DictionaryFillingTest, WithoutLoadObjectMethodTheDictionaryIsEmptyAndEveryValueUnlocked) {
  CFTypeRef nested = NewArray({Int32(1), NewDictionary({{NewString("x"), Int32(2)}})});
  Hold("a", nested);
  Hold("b", kCFBooleanFalse);
  CFRelease(nested);
  Host host({.missingEntries = {"REALLoadObjectMethod"}});
  ObjectRef node = HolderNode(host);
  // Taken once the node exists, so the node is already counted and the difference covers only what
  // Properties leaves behind.
  const long before = CurrentBooks().hostObjects;
  ObjectRef properties = host.CallMethod(node, "Properties").object();
  EXPECT_EQ(kzr::HostValueText(host, properties), "{}");
  EXPECT_EQ(CurrentBooks().hostObjects, before + 1) << "only the Dictionary is left";
  EXPECT_EQ(host.CallCount("Dictionary.Value"), 0);
}

TEST_F(DictionaryFillingTest, WithoutTheDictionaryClassPropertiesIsNilAndTheListStaysLoaded) {
  Hold("a", kCFBooleanTrue);
  Host host({.missingClasses = {"Dictionary"}});
  ObjectRef root = HolderNode(host);
  EXPECT_TRUE(host.CallMethod(root, "Properties").IsNil());
  // DataCount is read after the failed Properties, yet the registry call count below stays at 1:
  // the list is not fetched a second time.
  EXPECT_EQ(host.GetProperty(root, "DataCount").integer(), 1);
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryCreateCFProperties"), 1);
}

}  // namespace
}  // namespace convert_test
