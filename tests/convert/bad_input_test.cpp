// Property lists a hostile or broken driver could publish: numbers of every CFNumberType at their
// extremes, NaN and infinities; keys of 300 and more UTF-16 units, some of them surrogate pairs;
// a 10 MB string. Each converts to its documented host value, whole.
#include <cmath>
#include <limits>

#include "convert/convert_test.h"

namespace convert_test {
namespace {

// Puts CF values among the registry root's properties and compares what a Host reads back, as text
// or as UTF-8. A table row goes from its maker through HoldValue into the property "value" and
// returns through HeldValueText. The long strings also serve as keys, so their test calls Hold
// directly and walks the pairs itself. On both paths the properties must be set before the Host
// asks for them.
struct NumberCase {
  const char* name;
  std::function<CFTypeRef()> make;
  // Host type and value in one text: NaN is unequal even to itself, so a numeric comparison could
  // not check the NaN rows.
  const char* expected;
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The value passed must have the size its CFNumberType names, because NewNumber hands
// CFNumberCreate only the value's address. Doubles are written with 17 significant digits: the
// largest float, widened, reads 3.4028234663852886e+38.
const NumberCase kNumberCases[] = {
    {"SInt8", [] { return NewNumber(kCFNumberSInt8Type, int8_t{-128}); }, "Integer -128"},
    {"Char", [] { return NewNumber(kCFNumberCharType, char{127}); }, "Integer 127"},
    {"SInt16", [] { return NewNumber(kCFNumberSInt16Type, int16_t{-32768}); }, "Integer -32768"},
    {"Short", [] { return NewNumber(kCFNumberShortType, short{32767}); }, "Integer 32767"},
    {"SInt32", [] { return NewNumber(kCFNumberSInt32Type, INT32_MAX); }, "Integer 2147483647"},
    {"Int", [] { return NewNumber(kCFNumberIntType, INT32_MIN); }, "Integer -2147483648"},
    {"Long", [] { return NewNumber(kCFNumberLongType, long{-1}); }, "Integer -1"},
    {"CFIndex", [] { return NewNumber(kCFNumberCFIndexType, CFIndex{INT32_MAX}); }, "Integer 2147483647"},
    {"NSInteger", [] { return NewNumber(kCFNumberNSIntegerType, long{INT32_MIN}); }, "Integer -2147483648"},
    {"SInt64", [] { return NewNumber(kCFNumberSInt64Type, INT64_MIN); }, "Int64 -9223372036854775808"},
    {"LongLong", [] { return NewNumber(kCFNumberLongLongType, INT64_MAX); }, "Int64 9223372036854775807"},
    {"Float32NaN", [] { return NewNumber(kCFNumberFloat32Type, std::nanf("")); }, "Double nan"},
    {"FloatInfinity", [] { return NewNumber(kCFNumberFloatType, INFINITY); }, "Double inf"},
    {"CGFloatLargest", [] { return NewNumber(kCFNumberCGFloatType, std::numeric_limits<float>::max()); },
     "Double 3.4028234663852886e+38"},
    {"Float64NaN", [] { return NewNumber(kCFNumberFloat64Type, kNaN); }, "Double nan"},
    {"DoubleMinusInfinity", [] { return NewNumber(kCFNumberDoubleType, -std::numeric_limits<double>::infinity()); }, "Double -inf"},
    {"DoubleSmallestSubnormal", [] { return NewNumber(kCFNumberDoubleType, std::numeric_limits<double>::denorm_min()); },
     "Double 4.9406564584124654e-324"},
};

class EveryNumberTypeTest : public ConvertTest, public testing::WithParamInterface<NumberCase> {};

TEST_P(EveryNumberTypeTest, ConvertsByItsKindAndSize) {
  HoldValue(GetParam().make());
  Host host;
  EXPECT_EQ(HeldValueText(host), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(NumberTypes, EveryNumberTypeTest, testing::ValuesIn(kNumberCases),
                         [](const testing::TestParamInfo<NumberCase>& info) { return info.param.name; });

using BadInputTest = ConvertTest;

// `unit` written `count` times.
std::string Repeated(const std::string& unit, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += unit;
  return text;
}

TEST_F(BadInputTest, LongKeysAndATenMegabyteStringConvertWhole) {
  const std::string accents = Repeated("\xC3\xA9", 300);             // 300 UTF-16 units
  // A face is one surrogate pair and four UTF-8 bytes, so 160 of them make 320 units in 640 bytes;
  // the x makes the unit count odd.
  const std::string faces = Repeated("\xF0\x9F\x98\x80", 160) + "x";  // 321 units, 320 of them in pairs
  const std::string big = Repeated("0123456789", 1 << 20);           // 10 MB
  // Hold leaves the caller's retain in place, so this string is released once the registry has its
  // own; the constant kCFBooleanTrue needs no release.
  CFStringRef bigString = NewString(big.c_str());
  Hold(accents.c_str(), kCFBooleanTrue);
  Hold(faces.c_str(), bigString);
  CFRelease(bigString);
  Host host;
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  std::vector<std::pair<ObjectRef, ObjectRef>> pairs = host.DictionaryPairs(properties);
  // The indexes below need both pairs and count on them coming back in the order of the Hold
  // calls.
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(host.VariantValue(pairs[0].first).utf8(), accents);
  EXPECT_EQ(kzr::HostValueText(host, pairs[0].second), "Boolean true");
  EXPECT_EQ(host.VariantValue(pairs[1].first).utf8(), faces);
  // A mismatch here reports only false; EXPECT_EQ would print both 10 MB strings.
  EXPECT_TRUE(host.VariantValue(pairs[1].second).utf8() == big);
}

}  // namespace
}  // namespace convert_test
