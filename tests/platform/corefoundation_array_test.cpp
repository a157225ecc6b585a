// CFArray: values in order, reading by index and range with their bounds, applying a function
// over a range, copies, and retaining through the callbacks.
#include <vector>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// The integers of a range of an array of CFNumbers, as CFArrayApplyFunction visits them.
std::vector<int> AppliedIntegers(CFArrayRef array, CFRange range) {
  std::vector<int> integers;
  // The lambda must capture nothing to convert to a C function pointer, so the vector travels
  // through the context argument.
  CFArrayApplyFunction(
      array, range,
      [](const void* value, void* context) {
        // A value that can't be read as an int leaves a -1 in the result, which none of the arrays
        // here holds.
        int integer = -1;
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &integer);
        static_cast<std::vector<int>*>(context)->push_back(integer);
      },
      &integers);
  return integers;
}

// Holds 0 to count - 1. Each number's Owned handle is gone at the end of its statement, so the
// array's own retain, made through kCFTypeArrayCallBacks, is what keeps the number alive.
Owned<CFMutableArrayRef> ArrayOfIntegers(int count) {
  Owned<CFMutableArrayRef> array(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
  for (int i = 0; i < count; ++i) CFArrayAppendValue(array.get(), MakeNumber(kCFNumberIntType, i).get());
  return array;
}

TEST_F(CFTest, ValuesComeBackInOrderByIndexRangeAndApplier) {
  Owned<CFMutableArrayRef> array = ArrayOfIntegers(5);
  EXPECT_EQ(CFArrayGetCount(array.get()), 5);
  EXPECT_EQ(AppliedIntegers(array.get(), CFRangeMake(0, 5)), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(AppliedIntegers(array.get(), CFRangeMake(3, 2)), (std::vector<int>{3, 4}));
  // An empty range may start right at the count: location 5 of 5 values with length 0 is valid and
  // visits nothing.
  EXPECT_EQ(AppliedIntegers(array.get(), CFRangeMake(5, 0)), std::vector<int>{});
  const void* values[2] = {};
  CFArrayGetValues(array.get(), CFRangeMake(1, 2), values);
  // The values come back as the same pointers the array holds, not as copies, and the caller
  // doesn't own them.
  EXPECT_EQ(values[0], CFArrayGetValueAtIndex(array.get(), 1));
  EXPECT_EQ(values[1], CFArrayGetValueAtIndex(array.get(), 2));
}

struct OutsideRange {
  const char* name;
  CFRange range;
};

// Each range is tried on an array of five. {3, 3} starts inside but would end at 6. In the huge
// one the sum of location and length is 0xFFFFFFFE, which a 32-bit signed sum would turn into -2,
// below the count.
const OutsideRange kOutsideRanges[] = {
    {"past the end", {3, 3}},  {"negative location", {-1, 1}},     {"negative length", {0, -1}},
    {"beyond by one", {0, 6}}, {"huge", {0x7FFFFFFF, 0x7FFFFFFF}},
};

class ArrayRangeTest : public CFTest, public ::testing::WithParamInterface<OutsideRange> {};

TEST_P(ArrayRangeTest, IsMisuseAndReadsNothing) {
  Owned<CFMutableArrayRef> array = ArrayOfIntegers(5);
  EXPECT_EQ(AppliedIntegers(array.get(), GetParam().range), std::vector<int>{});
  const void* values[8] = {};
  CFArrayGetValues(array.get(), GetParam().range, values);
  EXPECT_EQ(values[0], nullptr);
  // One report comes from the applier and one from CFArrayGetValues.
  EXPECT_EQ(TakeMisuseReports().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Table, ArrayRangeTest, ::testing::ValuesIn(kOutsideRanges), NamedCase());

TEST_F(CFTest, AnIndexOutsideTheArrayGivesNullAndIsMisuse) {
  Owned<CFMutableArrayRef> array = ArrayOfIntegers(2);
  // Index 2 equals the count, the first index that is out of bounds.
  EXPECT_EQ(CFArrayGetValueAtIndex(array.get(), 2), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndex(array.get(), -1), nullptr);
  std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("index 2 outside a CFArray of 2"), std::string::npos) << reports[0];
}

TEST_F(CFTest, TypeCallbacksRetainValuesAndNullCallbacksDoNot) {
  Owned<CFStringRef> value = MakeString("v");
  const void* values[] = {value.get(), value.get()};
  Owned<CFArrayRef> retaining(CFArrayCreate(nullptr, values, 2, &kCFTypeArrayCallBacks));
  // One reference is the test's own, and the array adds one for each of its two slots, even though
  // both hold the same string.
  EXPECT_EQ(CFGetRetainCount(value.get()), 3);
  Owned<CFArrayRef> copy(CFArrayCreateCopy(nullptr, retaining.get()));
  // The copy retains both slots again, 3 + 2, so either array can go first.
  EXPECT_EQ(CFGetRetainCount(value.get()), 5);
  EXPECT_TRUE(CFEqual(copy.get(), retaining.get()));
  CFArrayAppendValue(const_cast<CFMutableArrayRef>(copy.get()), value.get());
  EXPECT_EQ(TakeMisuseReports().size(), 1u) << "a copy is immutable";
  copy.reset();
  retaining.reset();
  // With both retaining arrays gone the count is back to 1, and null callbacks leave it there.
  // This array only borrows the string, so value has to outlive it.
  Owned<CFArrayRef> plain(CFArrayCreate(nullptr, values, 2, nullptr));
  EXPECT_EQ(CFGetRetainCount(value.get()), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(plain.get(), 1), value.get());
}

TEST_F(CFTest, ArraysAreEqualElementByElement) {
  Owned<CFMutableArrayRef> first = ArrayOfIntegers(3);
  Owned<CFMutableArrayRef> second = ArrayOfIntegers(3);
  EXPECT_TRUE(CFEqual(first.get(), second.get()));
  // The first three elements still match; the fourth alone makes the arrays differ.
  CFArrayAppendValue(second.get(), kCFNull);
  EXPECT_FALSE(CFEqual(first.get(), second.get()));
}

TEST_F(CFTest, NoArrayIsMadeOfANegativeCountOrMissingValues) {
  const void* values[] = {CFSTR("v")};
  EXPECT_EQ(CFArrayCreate(nullptr, values, -1, nullptr), nullptr);
  EXPECT_EQ(CFArrayCreate(nullptr, nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(CFArrayCreateMutable(nullptr, -1, nullptr), nullptr);
  // Null values are accepted when the count is zero, as there is nothing to read.
  Owned<CFArrayRef> empty(CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks));
  ASSERT_TRUE(empty);
  EXPECT_EQ(CFArrayGetCount(empty.get()), 0);
}

}  // namespace
}  // namespace kzr::cf::testing
