// Hosts that lack an entry a conversion needs: the value concerned becomes nil (a MemoryBlock
// that cannot be made raises "OutOfMemoryException" first), a second name is used where the
// first is missing, and the rest of the property list converts as usual.
#include <functional>
#include <set>

#include "convert/convert_test.h"

namespace convert_test {
namespace {

// Runs one test per row of a table: the row's value goes into the held property list beside a
// constant Boolean under "other", a host lacking the row's entries converts the list, and the
// resulting text and raised exceptions are compared with the row. "other" is the control: it shows
// that one failed conversion leaves its neighbour intact. Two missing entries reach beyond the
// value itself, "BooleanToVariant" to the control and "StringToVariant" to both keys, so the test
// adapts its expected text for them.
struct MissingCase {
  const char* name;
  std::optional<double> version;
  std::set<std::string> missing;
  std::function<CFTypeRef()> make;
  const char* expected;
  std::vector<std::string> exceptions;
};

// GoogleTest finds this through the argument's namespace and prints the row's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const MissingCase& c, std::ostream* out) { *out << c.name; }

CFTypeRef Int32(int32_t value) { return NewNumber(kCFNumberSInt32Type, value); }
CFTypeRef Hello() { return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("hello"), 5); }
// The integer and the string convert through different entries, and their order shows which
// element was stored where.
CFTypeRef TwoElements() { return NewArray({Int32(1), NewString("two")}); }

// The 5 is the length of the data that Hello makes; changing that data changes this text too.
const std::string kHelloOutOfMemory = "OutOfMemoryException: Failed to allocate a memoryblock with 5 bytes in size.";

// The host version matters as much as the missing entry. Without "memoryBlockGetPtr" the five
// bytes of "hello" fail on 2017.0 but arrive as 68656c6c6f on 2016.4. Without both set procedures
// the array is still made on 2019.1 with its elements left nil, while 2013.0 fills it. The first
// row retains kCFBooleanTrue so that its maker hands over a reference, as the makers that create a
// value do.
const MissingCase kMissingCases[] = {
    {"NoBooleanToVariant", 2019.1, {"BooleanToVariant"}, [] { return CFRetain(kCFBooleanTrue); }, "nil", {}},
    {"Int32ToVariantStandsIn", 2019.1, {"IntegerToVariant"}, [] { return Int32(-3); }, "Integer -3", {}},
    {"NoIntegerVariantAtAll", 2019.1, {"IntegerToVariant", "Int32ToVariant"}, [] { return Int32(-3); }, "nil", {}},
    {"NoInt64ToVariant", 2019.1, {"Int64ToVariant"}, [] { return NewNumber(kCFNumberSInt64Type, int64_t{1} << 40); },
     "nil", {}},
    {"NoDoubleToVariant", 2019.1, {"DoubleToVariant"}, [] { return NewNumber(kCFNumberFloat64Type, 2.5); }, "nil", {}},
    {"NoStringToVariant", 2019.1, {"StringToVariant"}, [] { return CFTypeRef(NewString("text")); }, "nil", {}},
    {"NoNewMemoryBlock", 2019.1, {"newMemoryBlock"}, Hello, "nil", {kHelloOutOfMemory}},
    {"NoBlockAddressFrom2017", 2017.0, {"memoryBlockGetPtr"}, Hello, "nil", {kHelloOutOfMemory}},
    {"Word7ServesBelow2017", 2016.4, {"memoryBlockGetPtr"}, Hello, "MemoryBlock 68656c6c6f", {}},
    {"NoArrays", 2019.1, {"RuntimeArrayCreateSingleDimBoundedArray"}, TwoElements, "nil", {}},
    {"SecondSetProcedureName", 2019.1, {"PluginObjectArraySetProc"}, TwoElements, "[Integer 1, String \"two\"]", {}},
    {"NoSetProcedure", 2019.1, {"PluginObjectArraySetProc", "RuntimeArrayDirectGetSetProc"}, TwoElements, "[nil, nil]",
     {}},
    {"ElementTableNeedsNoSetProcedure", 2013.0, {"PluginObjectArraySetProc", "RuntimeArrayDirectGetSetProc"},
     TwoElements, "[Integer 1, String \"two\"]", {}},
    {"NoLockForTheElementTableUsesTheSetProcedure", 2013.0, {"REALLockObject"}, TwoElements,
     "[Integer 1, String \"two\"]", {}},
    {"NoUpperBoundStoresTheFirstOnly", 2019.1, {"RuntimeUBound"}, TwoElements, "[Integer 1, nil]",
     {"OutOfBoundsException: Parameter index  is too big. Range is 0 to 0, but value is 1."}},
    {"IntegerSetterSecondName", 2019.1, {"REALSetPropValueInteger"}, [] { return CFTypeRef(CFDateCreate(nullptr, 0)); },
     "Date 2001-01-01 00:00:00", {}},
};

class MissingEntryTest : public ConvertTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingEntryTest, TheValueConcernedBecomesNilAndTheRestConverts) {
  const MissingCase& c = GetParam();
  // The value is made here, not when the table is initialised, so each test has an object of its
  // own.
  HoldValue(c.make());
  Hold("other", kCFBooleanFalse);
  // "Date.Constructor" is absent for every row but matters only to the last, the one row holding a
  // date: its date has to come about without that constructor.
  Host host({.version = c.version, .missingEntries = c.missing, .missingMethods = {"Date.Constructor"}});
  ObjectRef properties = HolderProperties(host);
  ASSERT_TRUE(properties);
  // The control is a Boolean too, so it is lost along with the value in the "NoBooleanToVariant"
  // row.
  const std::string other = c.missing.count("BooleanToVariant") ? "nil" : "Boolean false";
  // For "NoStringToVariant" this gives "{nil: Boolean false}"; the row's own expected text is not
  // used there.
  const std::string expected = c.missing.count("StringToVariant")
                                   ? "{nil: " + other + "}"  // both keys convert to nil: one key, the later value
                                   : "{String \"value\": " + std::string(c.expected) + ", String \"other\": " + other + "}";
  EXPECT_EQ(kzr::HostValueText(host, properties), expected);
  // The whole list is compared, so a row with an empty list also demands that nothing was raised.
  EXPECT_EQ(TakeExceptions(host), c.exceptions);
}

INSTANTIATE_TEST_SUITE_P(Hosts, MissingEntryTest, testing::ValuesIn(kMissingCases),
                         [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace convert_test
