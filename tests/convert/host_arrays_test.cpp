// CFArrays as host arrays, through the element table below 2017.0 and the set procedure from
// 2017.0 or where an older host shows no element table: each element stored with the array's own lock and the conversion's lock given up, and
// an array the host makes too short: the missing index raises "OutOfBoundsException", that
// element is dropped and released, and the walk goes on.
#include "convert/convert_test.h"
#include "objects/object_books.h"

namespace convert_test {
namespace {

struct ArrayHost {
  const char* name;
  double version;
  bool showsElementTable;
};

void PrintTo(const ArrayHost& host, std::ostream* out) { *out << host.name; }

class HostArrayTest : public ConvertTest, public testing::WithParamInterface<ArrayHost> {
 protected:
  HostConfig Config(int32_t shortBy = 0, bool filled = false) const {
    return {.version = GetParam().version,
            .arraysShortBy = shortBy,
            .arraysComeFilled = filled,
            .arraysShowElementTable = GetParam().showsElementTable};
  }
};

CFTypeRef Int32(int32_t value) { return NewNumber(kCFNumberSInt32Type, value); }

TEST_P(HostArrayTest, TheArrayHoldsTheOnlyLockOfEachElement) {
  HoldValue(NewArray({NewArray({Int32(1)}), NewString("two"), NewDictionary({{NewString("k"), Int32(3)}})}));
  Host host(Config());
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  ObjectRef array = host.DictionaryPairs(properties).at(0).second;
  EXPECT_EQ(kzr::HostValueText(host, array), "[[Integer 1], String \"two\", {String \"k\": Integer 3}]");
  std::vector<ObjectRef> elements = host.ArrayElements(array);
  ASSERT_EQ(elements.size(), 3u);
  for (const ObjectRef& element : elements) EXPECT_EQ(kzr::host::ObjectLockCount(element.get()), 2) << "the array's and ours";
  ObjectRef inner = host.ArrayElements(elements[0]).at(0);
  EXPECT_EQ(kzr::host::ObjectLockCount(inner.get()), 2);
}

TEST_P(HostArrayTest, AnIndexBeyondTheArrayTheHostMadeRaisesAndTheWalkGoesOn) {
  HoldValue(NewArray({Int32(1), Int32(2), Int32(3)}));
  Hold("after", kCFBooleanTrue);
  Host host(Config(1));
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  EXPECT_EQ(kzr::HostValueText(host, properties), "{String \"value\": [Integer 1, Integer 2], String \"after\": Boolean true}");
  EXPECT_EQ(TakeExceptions(host),
            (std::vector<std::string>{"OutOfBoundsException: Parameter index  is too big. Range is 0 to 1, but value is 2."}));
}

// A host whose new arrays hold objects of its own gets each of them back when an element, nil
// included, is stored over it: none is left locked.
TEST_P(HostArrayTest, EveryObjectInANewArraysSlotsIsGivenBackWhenTheElementIsStored) {
  HoldValue(NewArray({Int32(1), CFRetain(kCFNull), NewString("three")}));
  Host host(Config(0, true));
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  EXPECT_EQ(kzr::HostValueText(host, properties), "{String \"value\": [Integer 1, nil, String \"three\"]}");
}

INSTANTIATE_TEST_SUITE_P(ElementTableAndSetProcedure, HostArrayTest,
                         testing::Values(ArrayHost{"ElementTable", 2016.4, true}, ArrayHost{"NoElementTable", 2016.4, false},
                                         ArrayHost{"SetProcedure", 2019.1, true}),
                         [](const testing::TestParamInfo<ArrayHost>& info) { return info.param.name; });

}  // namespace
}  // namespace convert_test
