// Each CF type as the host value host code receives, on every host version (below 2017.0 the
// bytes of MemoryBlocks and the elements of arrays go through word 7, from 2017.0 through the
// host's entries), read back through the Properties of a registry entry; types not converted
// here come back as sibling wrappers, or nil where the family has no class for them.
#include <CFStandIn.h>

#include <cmath>
#include <functional>

#include "convert/convert_test.h"
#include "support/host_versions.h"

namespace convert_test {
namespace {

// Checks what host code receives for CoreFoundation values, with the received value written out as
// a line of text to compare. In the three tests a value is handed to HoldValue before the host is
// made, and HeldValueText then reads it back through that host. The large table runs with the full
// set of sibling classes on the listed host versions; the smaller tests change one condition, a
// number read that fails or sibling classes that are absent, on version 2019.1 alone.
struct ConversionCase {
  const char* name;
  std::function<CFTypeRef()> make;  // a new value the caller owns
  const char* expected;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

CFTypeRef Data(const std::string& bytes) {
  return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()), static_cast<CFIndex>(bytes.size()));
}
// Counted in seconds from 2001-01-01 00:00:00 UTC, negative before it.
CFTypeRef Date(CFAbsoluteTime at) { return CFDateCreate(nullptr, at); }
CFTypeRef Retained(CFTypeRef value) { return CFRetain(value); }

const ConversionCase kConversionCases[] = {
    {"True", [] { return Retained(kCFBooleanTrue); }, "Boolean true"},
    {"False", [] { return Retained(kCFBooleanFalse); }, "Boolean false"},
    {"SInt8", [] { return NewNumber(kCFNumberSInt8Type, int8_t{-5}); }, "Integer -5"},
    {"SInt16", [] { return NewNumber(kCFNumberShortType, int16_t{-30000}); }, "Integer -30000"},
    {"SInt32", [] { return NewNumber(kCFNumberSInt32Type, INT32_MIN); }, "Integer -2147483648"},
    {"SmallSInt64IsAnInt64", [] { return NewNumber(kCFNumberSInt64Type, int64_t{7}); }, "Int64 7"},
    {"FiveBillion", [] { return NewNumber(kCFNumberLongLongType, int64_t{5000000000}); }, "Int64 5000000000"},
    {"Float32", [] { return NewNumber(kCFNumberFloat32Type, 1.5f); }, "Double 1.5"},
    {"Float64", [] { return NewNumber(kCFNumberFloat64Type, -0.1); }, "Double -0.10000000000000001"},
    {"NotANumber", [] { return NewNumber(kCFNumberDoubleType, std::nan("")); }, "Double nan"},
    {"Infinity", [] { return NewNumber(kCFNumberFloatType, -INFINITY); }, "Double -inf"},
    {"String", [] { return static_cast<CFTypeRef>(NewString("caf\xC3\xA9 \xE2\x82\xAC")); }, "String \"caf\xC3\xA9 \xE2\x82\xAC\""},
    {"EmptyString", [] { return static_cast<CFTypeRef>(NewString("")); }, "nil"},
    {"Data", [] { return Data("hello"); }, "MemoryBlock 68656c6c6f"},
    {"DataWithZeros", [] { return Data(std::string("\0\xFF\0", 3)); }, "MemoryBlock 00ff00"},
    {"EmptyData", [] { return Data(""); }, "nil"},
    {"EmptyDataWithoutBytes", [] { return CFTypeRef(CFDataCreate(nullptr, nullptr, 0)); }, "nil"},
    {"ReferenceDate", [] { return Date(0); }, "Date 2001-01-01 00:00:00"},
    {"NineTenthsOfASecond", [] { return Date(0.9); }, "Date 2001-01-01 00:00:00"},
    {"OneAndAHalfSecondsBefore", [] { return Date(-1.5); }, "Date 2000-12-31 23:59:58"},
    {"Before1900", [] { return Date(-3187339200.0); }, "Date 1899-12-31 12:00:00"},
    {"LeapDay1600", [] { return Date(-12649219201.0); }, "Date 1600-02-29 23:59:59"},
    {"Null", [] { return Retained(kCFNull); }, "nil"},
    {"EmptyArray", [] { return static_cast<CFTypeRef>(NewArray({})); }, "[]"},
    {"EmptyDictionary", [] { return static_cast<CFTypeRef>(NewDictionary({})); }, "{}"},
    {"ArrayWithANullSlot",
     [] { return static_cast<CFTypeRef>(NewArray({NewNumber(kCFNumberSInt32Type, 1), Retained(kCFNull), NewString("x")})); },
     "[Integer 1, nil, String \"x\"]"},
    {"ArraysInDictionariesInArrays",
     [] {
       CFTypeRef inner = NewDictionary({{NewString("list"), NewArray({NewArray({}), NewArray({Retained(kCFBooleanTrue)})})}});
       return static_cast<CFTypeRef>(NewArray({inner, NewDictionary({})}));
     },
     "[{String \"list\": [[], [Boolean true]]}, {}]"},
    {"KeysOfEveryType",
     [] {
       // None of these keys is a string. The null key comes out as nil and its pair is kept, and
       // the pairs are expected in the order given here.
       return static_cast<CFTypeRef>(NewDictionary({{NewNumber(kCFNumberSInt16Type, int16_t{12}), NewString("number")},
                                                    {Data("k"), NewString("data")},
                                                    {Retained(kCFNull), NewString("null")},
                                                    {Date(0), NewString("date")}}));
     },
     "{Integer 12: String \"number\", MemoryBlock 6b: String \"data\", nil: String \"null\", "
     "Date 2001-01-01 00:00:00: String \"date\"}"},
    {"UUIDIsWrapped", [] { return kzr::cf::CreateObjectOfType(CFUUIDGetTypeID()); }, "<CFUUIDKZR>"},
    {"ForeignTypeIsACFObject", [] { return kzr::cf::CreateObjectOfType(9999); }, "<CFObjectKZR>"},
    {"TypeIDOneIsNil", [] { return kzr::cf::CreateObjectOfType(1); }, "nil"},
    {"WrappedKeys", [] { return CFTypeRef(NewDictionary({{CFSetCreate(nullptr, nullptr, 0, &kCFTypeSetCallBacks), NewString("set")}})); },
     "{<CFSetKZR>: String \"set\"}"},
};

class ConversionTableTest : public ConvertTest,
                            public testing::WithParamInterface<std::tuple<ConversionCase, kzr::HostVersion>> {};

TEST_P(ConversionTableTest, HostCodeReceivesTheHostValue) {
  const auto& [conversion, version] = GetParam();
  HoldValue(conversion.make());
  // With all sibling classes present a wrapper shows its own class, such as <CFUUIDKZR>; the test
  // at the end shows the same type under fewer classes.
  Host host({.version = version.version, .siblings = kzr::host::SiblingClasses::kAll});
  EXPECT_EQ(HeldValueText(host), conversion.expected);
  EXPECT_TRUE(TakeExceptions(host).empty());
}

std::string CaseName(const testing::TestParamInfo<ConversionTableTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Table, ConversionTableTest,
                         testing::Combine(testing::ValuesIn(kConversionCases), testing::ValuesIn(kzr::kHostVersions)),
                         CaseName);

// A number whose first read fails is read the next way down: as a 32-bit integer when it takes
// 4 bytes or fewer, else as a 64-bit one; the 64-bit read failing gives nil.
struct FailedReadCase {
  const char* name;
  std::function<CFTypeRef()> make;  // a new number the caller owns
  const char* expected;             // when its first CFNumberGetValue fails
};

void PrintTo(const FailedReadCase& c, std::ostream* out) { *out << c.name; }

// The rows enter the chain of reads at different points. Floats fail their floating-point read and
// go on by size, 4 bytes to Integer and 8 to Int64. SInt16 and SInt32 start with the 32-bit read,
// so its failure leads to the 64-bit one; SInt64 starts with the last read and has nothing left.
// 2.0 and -3.0 are whole, so an integer read keeps their value.
const FailedReadCase kFailedReadCases[] = {
    {"Float32BecomesAnInteger", [] { return NewNumber(kCFNumberFloat32Type, 2.0f); }, "Integer 2"},
    {"Float64BecomesAnInt64", [] { return NewNumber(kCFNumberFloat64Type, -3.0); }, "Int64 -3"},
    {"SInt16BecomesAnInt64", [] { return NewNumber(kCFNumberSInt16Type, int16_t{-7}); }, "Int64 -7"},
    {"SInt32BecomesAnInt64", [] { return NewNumber(kCFNumberSInt32Type, int32_t{70000}); }, "Int64 70000"},
    {"SInt64BecomesNil", [] { return NewNumber(kCFNumberSInt64Type, int64_t{5000000000}); }, "nil"},
};

class FailedReadTest : public ConvertTest, public testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedReadTest, FallsThroughToTheNextRead) {
  HoldValue(GetParam().make());
  Host host({.version = 2019.1});
  // Armed last, just before the value is read back, so that the failing call belongs to the
  // conversion.
  kzr::cf::FailCall("CFNumberGetValue", 1);
  EXPECT_EQ(HeldValueText(host), GetParam().expected);
  // A count of 0 would mean that the read under test never failed.
  EXPECT_EQ(kzr::cf::InjectedFaultCount(), 1);
  // Keeps faults from carrying over into a later test; the checks above do not return early, so a
  // mismatch still reaches this line.
  kzr::cf::ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(Numbers, FailedReadTest, testing::ValuesIn(kFailedReadCases),
                         [](const testing::TestParamInfo<FailedReadCase>& info) { return std::string(info.param.name); });

using WithoutSiblingsTest = ConvertTest;

TEST_F(WithoutSiblingsTest, WrappedValuesAndKeysConvertToNil) {
  HoldValue(NewDictionary({{kzr::cf::CreateObjectOfType(CFUUIDGetTypeID()), kzr::cf::CreateObjectOfType(CFBagGetTypeID())}}));
  // Two hosts read the same held value. With no sibling classes key and value both become nil, yet
  // the pair stays; with CFObjectKZR alone both fall back to that class instead of one of their
  // own.
  for (kzr::host::SiblingClasses siblings : {kzr::host::SiblingClasses::kNone, kzr::host::SiblingClasses::kObjectOnly}) {
    Host host({.version = 2019.1, .siblings = siblings});
    EXPECT_EQ(HeldValueText(host), siblings == kzr::host::SiblingClasses::kNone ? "{nil: nil}" : "{<CFObjectKZR>: <CFObjectKZR>}");
  }
}

}  // namespace
}  // namespace convert_test
