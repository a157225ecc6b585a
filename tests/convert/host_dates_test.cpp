// CFDates as host Dates: through the host's constructor when it has one, else through exactly
// eight integer property setter calls, Month and Day first set to 7, then the GMT fields from
// Year down to Second; either way host code reads the same fields.
#include "convert/convert_test.h"

namespace convert_test {
namespace {

// `at` counts seconds from 2001-01-01 00:00:00 GMT and may be negative or fractional. The order of
// `fields` matters: Fields reads the properties back in it, and the setter test picks f[0] to f[5]
// by position.
struct DateCase {
  const char* name;
  CFAbsoluteTime at;
  std::vector<int32_t> fields;  // Year, Month, Day, Hour, Minute, Second
};

void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }

// Fractions round down, not toward zero: -1.5 lies between 23:59:58 and 23:59:59 and must give
// second 58, where cutting it to -1 first would give 59.
const DateCase kDateCases[] = {
    {"ReferenceDate", 0, {2001, 1, 1, 0, 0, 0}},
    {"NineTenthsOfASecondTruncate", 0.9, {2001, 1, 1, 0, 0, 0}},
    {"OneAndAHalfSecondsBefore", -1.5, {2000, 12, 31, 23, 59, 58}},
    {"Before1900", -3187339200.0, {1899, 12, 31, 12, 0, 0}},
    {"YearTenThousand", 252423993600.0, {10000, 1, 1, 0, 0, 0}},
};

class HostDateTest : public ConvertTest, public testing::WithParamInterface<DateCase> {
 protected:
  // The converted date's fields as host code reads them.
  std::vector<int32_t> Fields(Host& host) {
    ObjectRef properties = HolderProperties(host);
    EXPECT_TRUE(properties);
    // ASSERT macros cannot be used in a function that returns a value, so the empty vector ends
    // the read here and fails the caller's comparison with six fields.
    if (!properties) return {};
    ObjectRef date = host.DictionaryPairs(properties).at(0).second;
    EXPECT_EQ(host.ClassName(date), "Date");
    std::vector<int32_t> fields;
    for (const char* name : {"Year", "Month", "Day", "Hour", "Minute", "Second"}) {
      fields.push_back(host.GetProperty(date, name).integer());
    }
    return fields;
  }
};

TEST_P(HostDateTest, TheConstructorSetsTheGMTFieldsInOneCall) {
  HoldValue(CFDateCreate(nullptr, GetParam().at));
  Host host;
  // Recording has to start before Fields, because the date is converted inside it.
  host.RecordSetterCalls();
  EXPECT_EQ(Fields(host), GetParam().fields);
  EXPECT_EQ(host.CallCount("Date.Constructor"), 1);
  EXPECT_TRUE(host.SetterCalls().empty());
}

TEST_P(HostDateTest, WithoutTheConstructorEightSetterCallsInTheirOrder) {
  HoldValue(CFDateCreate(nullptr, GetParam().at));
  Host host({.missingMethods = {"Date.Constructor"}});
  host.RecordSetterCalls();
  EXPECT_EQ(Fields(host), GetParam().fields);
  std::vector<std::string> calls;
  for (const kzr::host::SetterCall& call : host.SetterCalls()) {
    calls.push_back(call.className + "." + call.property + "=" + std::to_string(call.integer));
  }
  const std::vector<int32_t>& f = GetParam().fields;
  // For ReferenceDate this is Month=7, Day=7, Year=2001, Month=1, Day=1, then three zeros.
  // Comparing whole vectors checks the order and the number of calls too.
  EXPECT_EQ(calls, (std::vector<std::string>{"Date.Month=7", "Date.Day=7", "Date.Year=" + std::to_string(f[0]),
                                             "Date.Month=" + std::to_string(f[1]), "Date.Day=" + std::to_string(f[2]),
                                             "Date.Hour=" + std::to_string(f[3]), "Date.Minute=" + std::to_string(f[4]),
                                             "Date.Second=" + std::to_string(f[5])}));
}

INSTANTIATE_TEST_SUITE_P(Times, HostDateTest, testing::ValuesIn(kDateCases),
                         [](const testing::TestParamInfo<DateCase>& info) { return info.param.name; });

using DateWithoutHostTest = ConvertTest;

TEST_F(DateWithoutHostTest, NoDateClassGivesNilAndNoSetterGivesTheHostsOwnFields) {
  HoldValue(CFDateCreate(nullptr, 0));
  {
    Host host({.missingClasses = {"Date"}});
    // "nil" rather than "no Properties" or "no pair value": the Dictionary and its key still
    // arrive, and only the date is lost.
    EXPECT_EQ(HeldValueText(host), "nil");
  }
  // With the constructor and both integer setter entries gone, the held date's 2001 cannot reach
  // the object.
  Host host({.missingEntries = {"REALSetPropValueInteger", "REALSetPropValueInt"}, .missingMethods = {"Date.Constructor"}});
  EXPECT_EQ(HeldValueText(host), "Date 2020-01-31 12:34:56") << "every step skipped: the Date as the host made it";
}

}  // namespace
}  // namespace convert_test
