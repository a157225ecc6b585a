// From an absolute time to its Gregorian fields: split into days and seconds of the day, then
// days into year, month and day by the 400-year cycle.
#include "gregorian.h"

#include <cmath>
#include <cstdint>

namespace kzr::cf {
namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int64_t kDaysFrom0000March1To2001January1 = 730791;
// About 2^31 years of days either way, so that every year fits in 32 bits.
constexpr double kLimitDays = 7.8e11;

struct CivilDate {
  int64_t year;
  int month;
  int day;
};

// The civil date `days` after 2001-01-01, counted in 400-year eras from 0000-03-01.
CivilDate CivilDateOf(int64_t days) {
  int64_t sinceEpoch = days + kDaysFrom0000March1To2001January1;
  int64_t era = (sinceEpoch >= 0 ? sinceEpoch : sinceEpoch - 146096) / 146097;
  int64_t dayOfEra = sinceEpoch - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  return CivilDate{yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

CFGregorianDate GregorianDateOf(CFAbsoluteTime at) {
  if (std::isnan(at)) at = 0;
  double days = std::floor(at / kSecondsPerDay);
  days = std::fmax(-kLimitDays, std::fmin(kLimitDays, days));
  double secondOfDay = std::fmin(std::fmax(at - days * kSecondsPerDay, 0.0), kSecondsPerDay);
  if (secondOfDay >= kSecondsPerDay) {  // a time just below a midnight that rounds up to it
    days += 1;
    secondOfDay = 0;
  }
  CivilDate date = CivilDateOf(static_cast<int64_t>(days));
  int hour = static_cast<int>(secondOfDay / 3600);
  int minute = static_cast<int>((secondOfDay - hour * 3600.0) / 60);
  CFGregorianDate fields;
  fields.year = static_cast<SInt32>(date.year);
  fields.month = static_cast<SInt8>(date.month);
  fields.day = static_cast<SInt8>(date.day);
  fields.hour = static_cast<SInt8>(hour);
  fields.minute = static_cast<SInt8>(minute);
  fields.second = secondOfDay - hour * 3600.0 - minute * 60.0;
  return fields;
}

}  // namespace kzr::cf
