// CFDates as host Dates, with the fields of GMT. The host's constructor fills them when the host
// has it; otherwise the integer property setters do, Month and Day first set to 7 so that no
// field set on the way makes an invalid date of the one the host started from.
#include <cstdint>

#include "convert/value_conversions.h"
#include "frame/host_calls.h"

namespace {

constexpr const char* kDateClass = "Date";
constexpr const char* kDateConstructorDeclaration =
    "Constructor(Year as Integer, Month as Integer = 1, Day as Integer = 1, hour as Integer = 0, "
    "minute as Integer = 0, second as Integer = 0)";

typedef void (*DateConstructorProc)(REALobject date, int32_t year, int32_t month, int32_t day, int32_t hour,
                                    int32_t minute, int32_t second);

struct DateFields {
  int32_t year, month, day, hour, minute, second;
};

// The GMT fields of the date, the second truncated toward zero.
DateFields FieldsOf(CFDateRef date) {
  const CFGregorianDate gregorian = CFAbsoluteTimeGetGregorianDate(CFDateGetAbsoluteTime(date), nullptr);
  return DateFields{gregorian.year, gregorian.month,  gregorian.day,
                    gregorian.hour, gregorian.minute, static_cast<int32_t>(gregorian.second)};
}

void SetThroughProperties(REALobject date, const DateFields& fields) {
  REALSetPropValueInteger(date, "Month", 7);
  REALSetPropValueInteger(date, "Day", 7);
  REALSetPropValueInteger(date, "Year", fields.year);
  REALSetPropValueInteger(date, "Month", fields.month);
  REALSetPropValueInteger(date, "Day", fields.day);
  REALSetPropValueInteger(date, "Hour", fields.hour);
  REALSetPropValueInteger(date, "Minute", fields.minute);
  REALSetPropValueInteger(date, "Second", fields.second);
}

}  // namespace

// Returns a new Date the caller owns, or nil when the host makes none.
REALobject DateToHost(CFTypeRef value) {
  const DateFields fields = FieldsOf(static_cast<CFDateRef>(value));
  REALobject date = REALnewInstance(kDateClass);
  if (date == nullptr) return nullptr;
  auto constructor = reinterpret_cast<DateConstructorProc>(REALLoadObjectMethod(date, kDateConstructorDeclaration));
  if (constructor != nullptr) {
    constructor(date, fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
  } else {
    SetThroughProperties(date, fields);
  }
  return date;
}
