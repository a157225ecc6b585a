// Dates: six instance words and the constructor that fills them.
#include "values/date.h"

#include <cstddef>
#include <cstdint>

#include "entry.h"
#include "misuse.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

// Gives the host its Date class, whose instances are six 32-bit words. ConstructDate fills them
// when an object is made, and DateConstructor overwrites them when the listed constructor is
// called. The property table names the same words by byte offset.
constexpr const char* kDateClassName = "Date";
constexpr const char* kConstructorBookName = "Date.Constructor";

// Both initialisers below fill these fields by position, so reordering them would silently swap
// values, although the offsets would follow.
struct DateData {
  int32_t year, month, day, hour, minute, second;
};

DateData* DataOf(HostObject* date) { return reinterpret_cast<DateData*>(InstanceData(date)); }

void ConstructDate(HostObject* date) { *DataOf(date) = DateData{2020, 1, 31, 12, 34, 56}; }

void DateConstructor(HostObject* date, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                     int32_t second) {
  if (EnterCall(kConstructorBookName)) return;
  const HostClass* hostClass = ClassOf(date);
  // Checked before DataOf, which casts blindly: another kind of object would have 24 bytes of its
  // data overwritten.
  if (hostClass == nullptr || hostClass->kind != ClassKind::kDate) {
    ReportHostMisuse(kConstructorBookName, date, "is not a live Date");
    return;
  }
  *DataOf(date) = DateData{year, month, day, hour, minute, second};
}

}  // namespace

// The defaults stand only in the signature text; DateConstructor itself takes all six values from
// its caller.
void AddDateClass(HostState& state) {
  AddHostClass(state, {kDateClassName, ClassKind::kDate, sizeof(DateData), &ConstructDate, nullptr},
               {{"Year", "Integer", offsetof(DateData, year)},
                {"Month", "Integer", offsetof(DateData, month)},
                {"Day", "Integer", offsetof(DateData, day)},
                {"Hour", "Integer", offsetof(DateData, hour)},
                {"Minute", "Integer", offsetof(DateData, minute)},
                {"Second", "Integer", offsetof(DateData, second)}},
               {{"Constructor(Year as Integer, Month as Integer = 1, Day as Integer = 1, hour as Integer = 0, "
                 "minute as Integer = 0, second as Integer = 0)",
                 kConstructorBookName, reinterpret_cast<void*>(&DateConstructor)}});
}

}  // namespace kzr::host
