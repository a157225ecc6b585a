// Calendar arithmetic of the proleptic Gregorian calendar: the GMT fields of an absolute time
// (seconds since 2001-01-01 00:00:00 GMT).
#ifndef KZR_CF_GREGORIAN_H
#define KZR_CF_GREGORIAN_H

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::cf {

// The GMT fields of `at` in the proleptic Gregorian calendar with astronomical year numbers
// (year 0 is the year before year 1). `second` is the double seconds within the minute, in
// [0, 60). Times beyond the years a 32-bit year holds are taken at those limits; NaN as 0.
CFGregorianDate GregorianDateOf(CFAbsoluteTime at);

}  // namespace kzr::cf

#endif
