// CFSet: each value once by the callbacks' equality, the values handed back in the order first
// given, retained through the callbacks, sets equal whatever their order, and misuse reported.
#include <vector>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// The integers of a set of CFNumbers, in the order CFSetGetValues gives them.
std::vector<int> SetIntegers(CFSetRef set) {
  // CFSetGetValues is told no buffer size and writes one pointer per member, so the buffer must be
  // sized by the count first.
  std::vector<const void*> values(static_cast<size_t>(CFSetGetCount(set)));
  CFSetGetValues(set, values.data());
  std::vector<int> integers;
  for (const void* value : values) {
    // No table row holds -1, so a number left unwritten would show as a mismatch.
    int integer = -1;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberIntType, &integer);
    integers.push_back(integer);
  }
  return integers;
}

// A set made of CFNumbers of `integers`, in that order, with the standard callbacks.
Owned<CFSetRef> SetOf(const std::vector<int>& integers) {
  // Owns the numbers until the set has taken its own retains; they are released on return, after
  // which the set alone keeps them alive.
  std::vector<Owned<CFNumberRef>> numbers;
  std::vector<const void*> values;
  for (int integer : integers) {
    numbers.push_back(MakeNumber(kCFNumberIntType, integer));
    // This points to the CF object and not into `numbers`, so it stays good when that vector
    // grows.
    values.push_back(numbers.back().get());
  }
  return Owned<CFSetRef>(CFSetCreate(nullptr, values.data(), static_cast<CFIndex>(values.size()), &kCFTypeSetCallBacks));
}

// `given` is what the set is made from, duplicates included; `held` is what it must hand back, in
// order.
struct SetCase {
  const char* name;
  std::vector<int> given;
  std::vector<int> held;
};

// 218, 697, 199 is sorted neither up nor down, so a set that sorted its members would fail. In the
// last row the second 5 and the second 3 are dropped and 9 moves up to third place.
const SetCase kSetCases[] = {
    {"Empty", {}, {}},
    {"One", {218}, {218}},
    {"InTheOrderGivenNotSorted", {218, 697, 199}, {218, 697, 199}},
    {"EqualValuesOnceAtTheirFirstPlace", {5, 3, 5, 3, 9}, {5, 3, 9}},
};

class SetContentTest : public CFTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetContentTest, HoldsEachValueOnceInTheOrderFirstGiven) {
  Owned<CFSetRef> set = SetOf(GetParam().given);
  ASSERT_TRUE(set);
  EXPECT_EQ(CFGetTypeID(set.get()), CFSetGetTypeID());
  EXPECT_EQ(CFSetGetCount(set.get()), static_cast<CFIndex>(GetParam().held.size()));
  // Vectors compare place by place, so this checks the order as well as the members.
  EXPECT_EQ(SetIntegers(set.get()), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(Sets, SetContentTest, ::testing::ValuesIn(kSetCases), NamedCase());

TEST_F(CFTest, ASetRetainsItsMembersUntilItGoes) {
  Owned<CFNumberRef> number = MakeNumber(kCFNumberIntType, 7);
  // The same number twice: its count must go from 1 to 2 and not to 3, or the dropped duplicate
  // would leave a retain nobody gives back.
  const void* twice[] = {number.get(), number.get()};
  CFSetRef set = CFSetCreate(nullptr, twice, 2, &kCFTypeSetCallBacks);
  ASSERT_TRUE(set);
  EXPECT_EQ(CFGetRetainCount(number.get()), 2) << "one retain, for the one member";
  // The set's only retain, so this destroys it and must release its member at once.
  CFRelease(set);
  EXPECT_EQ(CFGetRetainCount(number.get()), 1);
}

TEST_F(CFTest, SetsOfEqualMembersInAnotherOrderAreEqual) {
  // The temporary sets live until the end of the whole expression, so the bare references stay
  // good through CFEqual.
  EXPECT_TRUE(CFEqual(SetOf({1, 2, 3}).get(), SetOf({3, 1, 2}).get()));
  EXPECT_FALSE(CFEqual(SetOf({1, 2, 3}).get(), SetOf({1, 2, 4}).get()));
  EXPECT_FALSE(CFEqual(SetOf({1, 2}).get(), SetOf({1, 2, 3}).get()));
}

TEST_F(CFTest, ASetCannotBeMadeOfANegativeCountOrMissingValues) {
  EXPECT_EQ(CFSetCreate(nullptr, nullptr, -1, &kCFTypeSetCallBacks), nullptr);
  // A count of 2 with no values; a count of 0 is a different matter and makes an empty set, as the
  // first table row shows.
  EXPECT_EQ(CFSetCreate(nullptr, nullptr, 2, &kCFTypeSetCallBacks), nullptr);
}

TEST_F(CFTest, ReadingAnotherTypeAsASetIsMisuseAndGivesNothing) {
  Owned<CFNumberRef> number = MakeNumber(kCFNumberIntType, 7);
  const void* value = nullptr;
  // The cast only gets the number past the compiler; the function has to recognize the type at run
  // time and count 0.
  EXPECT_EQ(CFSetGetCount(reinterpret_cast<CFSetRef>(number.get())), 0);
  CFSetGetValues(reinterpret_cast<CFSetRef>(number.get()), &value);
  // Still null, so the refused call wrote nothing to the buffer.
  EXPECT_EQ(value, nullptr);
  const std::vector<std::string> reports = TakeMisuseReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("CFSetGetCount"), std::string::npos) << reports[0];
}

}  // namespace
}  // namespace kzr::cf::testing
