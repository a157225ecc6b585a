// CFNumber: each CFNumberType's stored type and size, reading a value as another type with
// saturation and the flag for lost information, and equality across integer and real numbers.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>
#include <type_traits>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

// Calls `use` with a value of the C type that `type` names here (i386: long is 32 bits, CGFloat a float).
template <typename Use>
auto WithCTypeOf(CFNumberType type, Use use) {
  // Types that share a C type share a return. The default takes the 32-bit integers: SInt32, Int,
  // Long, CFIndex and NSInteger. A type number outside the enum would land there too. The return
  // type is deduced, so `use` must give the same type for each C type it is called with.
  switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      return use(int8_t{});
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return use(int16_t{});
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
      return use(int64_t{});
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
    case kCFNumberCGFloatType:
      return use(float{});
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
      return use(double{});
    default:
      return use(int32_t{});
  }
}

// A number as the table writes it: an integer or a real (not long double, which valgrind
// computes with double precision only).
struct Value {
  // Not explicit, so that table rows can write plain 5 or 1.5. For a real, `integer` is set to 0
  // instead of being cast, since casting 1e20 or infinity to int64_t is undefined behaviour.
  template <typename T, typename = std::enable_if_t<std::is_arithmetic_v<T>>>
  Value(T value)
      : isReal(std::is_floating_point_v<T>),
        integer(static_cast<int64_t>(isReal ? 0 : value)),
        real(static_cast<double>(value)) {}
  // An integer never equals a real here, so 5 and 5.0 differ and a test also checks the kind of
  // the result. Integers are compared as int64_t, because their double copies may be rounded. Two
  // NaNs count as equal, which == alone would deny.
  bool operator==(const Value& other) const {
    return isReal == other.isReal &&
           (isReal ? real == other.real || (std::isnan(real) && std::isnan(other.real)) : integer == other.integer);
  }
  // Has to stay declared before `integer`: members are initialised in the order of declaration,
  // and the initialiser of `integer` reads this flag.
  bool isReal;
  int64_t integer;
  double real;
};

// 17 significant digits tell any two different doubles apart, so a failure that hangs on the last
// bit, such as 0.1 against 0.1f, prints two different numbers.
std::ostream& operator<<(std::ostream& out, const Value& value) {
  return value.isReal ? out << std::setprecision(17) << value.real << " (real)" : out << value.integer;
}

// A number of `type` holding `value` cast to that type's C type.
Owned<CFNumberRef> NumberOf(CFNumberType type, const Value& value) {
  // The argument `zero` serves for its type alone; its value is not used.
  return WithCTypeOf(type, [&](auto zero) {
    using CType = decltype(zero);
    // The cast to the C type happens here, before the CFNumber exists, so a row's value must fit
    // its `from` type. Otherwise the test would change the value before the conversion it wants to
    // examine.
    return MakeNumber(type, value.isReal ? static_cast<CType>(value.real) : static_cast<CType>(value.integer));
  });
}

// The value read as `type`.
Value ValueAs(CFNumberRef number, CFNumberType type, bool* exact) {
  // `value` starts as a zero of the C type and is overwritten by the call. The result is returned
  // even when the call says false, because a lossy read still writes its saturated or rounded
  // value.
  return WithCTypeOf(type, [&](auto value) {
    *exact = CFNumberGetValue(number, type, &value);
    return Value(value);
  });
}

// One row: `value` is stored as `from` and read back as `to`.
struct Conversion {
  const char* name;
  CFNumberType from;
  Value value;
  CFNumberType to;
  // Must be of the kind that `to` reads, an integer or a real, since Value compares kinds as well.
  // That is why 2^24 read as Float32 is written 16777216.0.
  Value expected;
  // What CFNumberGetValue returns: true when no information was lost.
  bool exact;
};

// Out of range means the nearest limit, so 300 as SInt8 gives 127 and -300 gives -128. Fractions
// are cut toward zero, so -1.5 gives -1. Integers read as reals round: doubles above 2^53 are 2
// apart, so 9007199254740993 becomes 9007199254740992. In each of these cases the flag is false.
// The limits themselves are exact: -2^31 fits SInt32, while 2^31 is one too many and gives
// INT32_MAX.
const Conversion kConversions[] = {
    {"small int to SInt8", kCFNumberSInt32Type, 5, kCFNumberSInt8Type, 5, true},
    {"int above SInt8 saturates", kCFNumberSInt32Type, 300, kCFNumberSInt8Type, 127, false},
    {"int below SInt8 saturates", kCFNumberSInt32Type, -300, kCFNumberSInt8Type, -128, false},
    {"5e9 as 32-bit long saturates", kCFNumberSInt64Type, 5000000000LL, kCFNumberLongType, INT32_MAX, false},
    {"5e9 as long long", kCFNumberSInt64Type, 5000000000LL, kCFNumberLongLongType, 5000000000LL, true},
    {"negative short widens", kCFNumberShortType, -2, kCFNumberSInt64Type, -2, true},
    {"char as CFIndex", kCFNumberCharType, 'A', kCFNumberCFIndexType, 65, true},
    {"1.5 truncates to 1", kCFNumberFloat64Type, 1.5, kCFNumberSInt32Type, 1, false},
    {"-1.5 truncates toward zero", kCFNumberFloat64Type, -1.5, kCFNumberSInt32Type, -1, false},
    {"3.0 is exactly 3", kCFNumberDoubleType, 3.0, kCFNumberIntType, 3, true},
    {"-0.0 is exactly 0", kCFNumberFloat64Type, -0.0, kCFNumberSInt32Type, 0, true},
    {"1e20 saturates SInt64", kCFNumberFloat64Type, 1e20, kCFNumberSInt64Type, INT64_MAX, false},
    {"-1e20 saturates SInt64", kCFNumberFloat64Type, -1e20, kCFNumberSInt64Type, INT64_MIN, false},
    {"-2^31 fits SInt32", kCFNumberFloat64Type, -2147483648.0, kCFNumberSInt32Type, INT32_MIN, true},
    {"2^31 saturates SInt32", kCFNumberFloat64Type, 2147483648.0, kCFNumberSInt32Type, INT32_MAX, false},
    {"0.1 loses digits as Float32", kCFNumberFloat64Type, 0.1, kCFNumberFloat32Type, 0.1f, false},
    {"0.5 is exact as Float32", kCFNumberFloat64Type, 0.5, kCFNumberFloat32Type, 0.5, true},
    {"1e300 saturates Float32", kCFNumberFloat64Type, 1e300, kCFNumberFloat32Type, FLT_MAX, false},
    {"infinity stays infinite", kCFNumberFloat64Type, INFINITY, kCFNumberFloat32Type, INFINITY, true},
    {"Float32 widens exactly", kCFNumberFloat32Type, 0.1f, kCFNumberFloat64Type, 0.1f, true},
    {"2^53 plus 1 rounds as Float64", kCFNumberSInt64Type, 9007199254740993LL, kCFNumberFloat64Type, 9007199254740992.0,
     false},
    {"2^24 plus 1 rounds as Float32", kCFNumberSInt64Type, 16777217, kCFNumberFloat32Type, 16777216.0, false},
    {"2^24 is exact as Float32", kCFNumberSInt32Type, 16777216, kCFNumberFloatType, 16777216.0, true},
    {"SInt64 max rounds up as Float64", kCFNumberSInt64Type, INT64_MAX, kCFNumberFloat64Type, 9223372036854775808.0,
     false},
};

class NumberConversionTest : public CFTest, public ::testing::WithParamInterface<Conversion> {};

TEST_P(NumberConversionTest, WritesTheConvertedValueAndFlagsLoss) {
  const Conversion& conversion = GetParam();
  Owned<CFNumberRef> number = NumberOf(conversion.from, conversion.value);
  ASSERT_TRUE(number);
  bool exact = false;
  // ValueAs also fills `exact`, so this line has to run before the flag is checked.
  EXPECT_EQ(ValueAs(number.get(), conversion.to, &exact), conversion.expected);
  EXPECT_EQ(exact, conversion.exact);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberConversionTest, ::testing::ValuesIn(kConversions), NamedCase());

TEST_F(CFTest, NaNReadAsAnIntegerGivesZeroAndLoss) {
  Owned<CFNumberRef> number = MakeNumber(kCFNumberFloat64Type, std::nan(""));
  // Starts as neither 0 nor a likely result, so the 0 checked below must have been written by the
  // call, although it reported a loss.
  int32_t value = 77;
  EXPECT_FALSE(CFNumberGetValue(number.get(), kCFNumberSInt32Type, &value));
  EXPECT_EQ(value, 0);
  double real = 0;
  // Read as a real, the NaN survives, and that counts as no loss.
  EXPECT_TRUE(CFNumberGetValue(number.get(), kCFNumberFloat64Type, &real));
  EXPECT_TRUE(std::isnan(real));
}

struct StoredAs {
  // The type passed to CFNumberCreate; `type` below is what CFNumberGetType answers afterwards.
  CFNumberType created;
  CFNumberType type;
  CFIndex byteSize;
  bool isFloat;
};

// The names for C types do not survive creation: a number made as Long, Int, CFIndex or NSInteger
// reports SInt32 with 4 bytes, and one made as CGFloat reports Float32.
const StoredAs kStoredAs[] = {
    {kCFNumberSInt8Type, kCFNumberSInt8Type, 1, false},      {kCFNumberCharType, kCFNumberSInt8Type, 1, false},
    {kCFNumberSInt16Type, kCFNumberSInt16Type, 2, false},    {kCFNumberShortType, kCFNumberSInt16Type, 2, false},
    {kCFNumberSInt32Type, kCFNumberSInt32Type, 4, false},    {kCFNumberIntType, kCFNumberSInt32Type, 4, false},
    {kCFNumberLongType, kCFNumberSInt32Type, 4, false},      {kCFNumberCFIndexType, kCFNumberSInt32Type, 4, false},
    {kCFNumberNSIntegerType, kCFNumberSInt32Type, 4, false}, {kCFNumberSInt64Type, kCFNumberSInt64Type, 8, false},
    {kCFNumberLongLongType, kCFNumberSInt64Type, 8, false},  {kCFNumberFloat32Type, kCFNumberFloat32Type, 4, true},
    {kCFNumberFloatType, kCFNumberFloat32Type, 4, true},     {kCFNumberCGFloatType, kCFNumberFloat32Type, 4, true},
    {kCFNumberFloat64Type, kCFNumberFloat64Type, 8, true},   {kCFNumberDoubleType, kCFNumberFloat64Type, 8, true},
};

class NumberStorageTest : public CFTest, public ::testing::WithParamInterface<StoredAs> {};

TEST_P(NumberStorageTest, ReportsTheStoredTypeItsSizeAndKind) {
  const StoredAs& stored = GetParam();
  // 7 is exact in each of the C types, from int8_t to double, so one value does for the whole
  // table.
  Owned<CFNumberRef> number = NumberOf(stored.created, 7);
  ASSERT_TRUE(number);
  EXPECT_EQ(CFGetTypeID(number.get()), CFNumberGetTypeID());
  EXPECT_EQ(CFNumberGetType(number.get()), stored.type);
  EXPECT_EQ(CFNumberGetByteSize(number.get()), stored.byteSize);
  // The cast reduces CFBoolean's C type to true or false, so any nonzero answer counts as true.
  EXPECT_EQ(static_cast<bool>(CFNumberIsFloatType(number.get())), stored.isFloat);
}

// The rows carry no name, so no naming function is passed and the cases are numbered.
INSTANTIATE_TEST_SUITE_P(EveryType, NumberStorageTest, ::testing::ValuesIn(kStoredAs));

TEST_F(CFTest, NoNumberIsMadeOfNoTypeOrNoValue) {
  int32_t value = 1;
  // Valid types run from 1 to 16, so 0 and 17 are the nearest values outside on either side.
  EXPECT_EQ(CFNumberCreate(nullptr, static_cast<CFNumberType>(0), &value), nullptr);
  EXPECT_EQ(CFNumberCreate(nullptr, static_cast<CFNumberType>(17), &value), nullptr);
  EXPECT_EQ(CFNumberCreate(nullptr, kCFNumberSInt32Type, nullptr), nullptr);
  // A sound number, so that the two reads below can fail only because of the unknown type and the
  // missing destination.
  Owned<CFNumberRef> number = MakeNumber(kCFNumberSInt32Type, value);
  EXPECT_FALSE(CFNumberGetValue(number.get(), static_cast<CFNumberType>(17), &value));
  EXPECT_FALSE(CFNumberGetValue(number.get(), kCFNumberSInt32Type, nullptr));
}

TEST_F(CFTest, NumbersEqualByValueAcrossKindsAndHashAlike) {
  Owned<CFNumberRef> one = MakeNumber(kCFNumberSInt8Type, int8_t{1});
  Owned<CFNumberRef> oneReal = MakeNumber(kCFNumberFloat64Type, 1.0);
  Owned<CFNumberRef> oneAndAHalf = MakeNumber(kCFNumberFloat64Type, 1.5);
  // This value and bigReal differ by 1, but turned into a double it would round to exactly
  // bigReal. The two must compare unequal, so an integer may not simply be converted to double for
  // the comparison.
  Owned<CFNumberRef> big = MakeNumber(kCFNumberSInt64Type, int64_t{9007199254740993});
  Owned<CFNumberRef> bigReal = MakeNumber(kCFNumberFloat64Type, 9007199254740992.0);
  Owned<CFNumberRef> nan1 = MakeNumber(kCFNumberFloat64Type, std::nan(""));
  Owned<CFNumberRef> nan2 = MakeNumber(kCFNumberFloat32Type, std::nanf(""));
  EXPECT_TRUE(CFEqual(one.get(), oneReal.get()));
  // Equal objects must hash alike, or a dictionary could miss the key 1.0 when asked for 1. The
  // hash therefore may not depend on the stored type.
  EXPECT_EQ(CFHash(one.get()), CFHash(oneReal.get()));
  EXPECT_FALSE(CFEqual(one.get(), oneAndAHalf.get()));
  EXPECT_FALSE(CFEqual(big.get(), bigReal.get()));
  // Unlike the == of C++, CFEqual takes two NaNs as equal, even when one is stored as Float64 and
  // the other as Float32.
  EXPECT_TRUE(CFEqual(nan1.get(), nan2.get()));
  // A boolean is a kind of its own, so true does not equal the number 1.
  EXPECT_FALSE(CFEqual(one.get(), kCFBooleanTrue));
}

}  // namespace
}  // namespace kzr::cf::testing
