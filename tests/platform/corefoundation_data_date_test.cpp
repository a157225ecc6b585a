// CFData and CFDate: data holds its own copy of the bytes; dates give their GMT fields in the
// proleptic Gregorian calendar for any time, with the seconds within the minute as a double.
#include <cmath>
#include <cstring>
#include <limits>

#include "corefoundation_books.h"

namespace kzr::cf::testing {
namespace {

TEST_F(CFTest, DataHoldsACopyOfTheBytes) {
  UInt8 bytes[] = {1, 2, 3};
  Owned<CFDataRef> data(CFDataCreate(nullptr, bytes, 3));
  // Changed after the data was made: had the data kept the address and not the bytes, the vector
  // below would read 9, 2, 3.
  bytes[0] = 9;
  ASSERT_TRUE(data);
  EXPECT_EQ(CFGetTypeID(data.get()), CFDataGetTypeID());
  EXPECT_EQ(CFDataGetLength(data.get()), 3);
  EXPECT_EQ(std::vector<UInt8>(CFDataGetBytePtr(data.get()), CFDataGetBytePtr(data.get()) + 3),
            (std::vector<UInt8>{1, 2, 3}));
  // A second object with the same bytes at another address, so equality has to come from the
  // content; equal objects must also hash alike, or they would fail as dictionary keys and set
  // members.
  Owned<CFDataRef> same(CFDataCreate(nullptr, CFDataGetBytePtr(data.get()), 3));
  EXPECT_TRUE(CFEqual(data.get(), same.get()));
  EXPECT_EQ(CFHash(data.get()), CFHash(same.get()));
}

// Empty data has a bytes address when it was made from one and none when it was made from NULL,
// so that callers meet both kinds; either way its length is 0 and the two are equal.
TEST_F(CFTest, EmptyDataHasABytePointerOnlyWhenMadeFromOneAndBadInputNoData) {
  const UInt8 byte = 1;
  // Length 0 with a real address; the byte itself is not part of the data.
  Owned<CFDataRef> withAddress(CFDataCreate(nullptr, &byte, 0));
  Owned<CFDataRef> withoutAddress(CFDataCreate(nullptr, nullptr, 0));
  ASSERT_TRUE(withAddress);
  ASSERT_TRUE(withoutAddress);
  EXPECT_EQ(CFDataGetLength(withAddress.get()), 0);
  EXPECT_EQ(CFDataGetLength(withoutAddress.get()), 0);
  EXPECT_NE(CFDataGetBytePtr(withAddress.get()), nullptr);
  EXPECT_EQ(CFDataGetBytePtr(withoutAddress.get()), nullptr);
  EXPECT_TRUE(CFEqual(withAddress.get(), withoutAddress.get()));
  // A negative length, and a positive length without bytes, are refused with NULL. No owner is
  // needed as nothing is made, and TearDown would report a misuse, so the refusal has to be a
  // quiet one.
  EXPECT_EQ(CFDataCreate(nullptr, &byte, -1), nullptr);
  EXPECT_EQ(CFDataCreate(nullptr, nullptr, 1), nullptr);
}

TEST_F(CFTest, DataCanReportALengthItDoesNotHold) {
  // 2147483647 is the largest 32-bit signed length. It lets callers' handling of huge lengths be
  // tested without data of that size.
  Owned<CFDataRef> huge(CreateDataReportingLength(2147483647));
  ASSERT_TRUE(huge);
  EXPECT_EQ(CFDataGetLength(huge.get()), 2147483647);
  ASSERT_NE(CFDataGetBytePtr(huge.get()), nullptr);
  // The bytes address is usable at the start, here up to index 15, though the reported length goes
  // far beyond.
  EXPECT_EQ(CFDataGetBytePtr(huge.get())[15], 0);
  EXPECT_EQ(CreateDataReportingLength(-1), nullptr);
}

TEST_F(CFTest, ADateKeepsItsAbsoluteTime) {
  // -12.25 has an exact binary form, so the time can be compared with plain equality; being
  // negative, it lies before the reference date.
  Owned<CFDateRef> date(CFDateCreate(nullptr, -12.25));
  EXPECT_EQ(CFDateGetAbsoluteTime(date.get()), -12.25);
}

// `at` counts seconds from 1 January 2001, 00:00 GMT, negative before it; the other fields are
// what the conversion must give.
struct GregorianCase {
  const char* name;
  CFAbsoluteTime at;
  SInt32 year;
  int month, day, hour, minute;
  double second;
};

// Leap day 2004 traced: 99750615 is 1154 whole days (99705600 seconds) and 45015 seconds, which is
// 12:30:15; 1154 days are three years of 365, January's 31 and 28 of February. Times before the
// reference date round down to the minute, so -0.5 is 23:59 and 59.5 seconds. -1e-20 is too small
// to change 86400 in a double, so it must carry into the next day and not give a second of 60.
// Year 0 starts 31622400 seconds before year 1, which is 366 days.
const GregorianCase kGregorianCases[] = {
    {"the reference date", 0, 2001, 1, 1, 0, 0, 0},
    {"nine tenths of a second", 0.9, 2001, 1, 1, 0, 0, 0.9},
    {"half a second before", -0.5, 2000, 12, 31, 23, 59, 59.5},
    {"a hair before rounds to midnight", -1e-20, 2001, 1, 1, 0, 0, 0},
    {"last second of the first day", 86399.75, 2001, 1, 1, 23, 59, 59.75},
    {"leap day 2004", 99750615.0, 2004, 2, 29, 12, 30, 15},
    {"leap day of the century year 2000", -26442000.0, 2000, 2, 29, 23, 0, 0},
    {"1900 has no leap day", -3182198401.0, 1900, 2, 28, 23, 59, 59},
    {"first moment of year 1", -63113904000.0, 1, 1, 1, 0, 0, 0},
    {"last second of year 0", -63113904001.0, 0, 12, 31, 23, 59, 59},
    {"first day of the leap year 0", -63145526400.0, 0, 1, 1, 0, 0, 0},
    {"last second of year minus 1", -63145526401.0, -1, 12, 31, 23, 59, 59},
    {"julian day zero", -211845067200.0, -4713, 11, 24, 12, 0, 0},
    {"last day of 9999", 252423907200.0, 9999, 12, 31, 0, 0, 0},
    {"first day of 10000", 252423993600.0, 10000, 1, 1, 0, 0, 0},
    {"not a number counts as the reference date", std::numeric_limits<double>::quiet_NaN(), 2001, 1, 1, 0, 0, 0},
};

class GregorianDateTest : public CFTest, public ::testing::WithParamInterface<GregorianCase> {};

TEST_P(GregorianDateTest, GivesTheGMTFields) {
  const GregorianCase& expected = GetParam();
  // The null time zone stands for GMT.
  CFGregorianDate date = CFAbsoluteTimeGetGregorianDate(expected.at, nullptr);
  EXPECT_EQ(date.year, expected.year);
  EXPECT_EQ(date.month, expected.month);
  EXPECT_EQ(date.day, expected.day);
  EXPECT_EQ(date.hour, expected.hour);
  EXPECT_EQ(date.minute, expected.minute);
  // Allows the last few bits to differ, since taking whole days and minutes off a double may round
  // the remainder.
  EXPECT_DOUBLE_EQ(date.second, expected.second);
}

INSTANTIATE_TEST_SUITE_P(Table, GregorianDateTest, ::testing::ValuesIn(kGregorianCases), NamedCase());

TEST_F(CFTest, TimesBeyondA32BitYearStopAtItsLimitsWithValidFields) {
  // The year field is a 32-bit integer. Even the smallest of these, 1e17 seconds, is about 3.17e9
  // years, beyond the limit of 2147483647; the infinities have no year at all.
  const double extremes[] = {1e300, -1e300, INFINITY, -INFINITY, 1e17, -1e17};
  for (double at : extremes) {
    CFGregorianDate date = CFAbsoluteTimeGetGregorianDate(at, nullptr);
    // Made a double before `abs`, because the lowest 32-bit integer has no positive counterpart.
    // 2e9 accepts the limit at either end.
    EXPECT_GT(std::abs(static_cast<double>(date.year)), 2e9) << at;
    EXPECT_EQ(date.year > 0, at > 0) << at;
    // Which month, day and time go with a clamped year is left open; each field only has to stay
    // in its range, so that a caller can format or index with it.
    EXPECT_TRUE(date.month >= 1 && date.month <= 12) << at;
    EXPECT_TRUE(date.day >= 1 && date.day <= 31) << at;
    EXPECT_TRUE(date.hour >= 0 && date.hour < 24 && date.minute >= 0 && date.minute < 60) << at;
    EXPECT_TRUE(date.second >= 0 && date.second < 60) << at;
  }
}

}  // namespace
}  // namespace kzr::cf::testing
