// CFDate: a point in time as seconds since 2001-01-01 00:00:00 GMT, and its Gregorian fields.
#include <cstring>

#include "calls.h"
#include "gregorian.h"
#include "object.h"
#include "type_ids.h"

struct __CFDate : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;
  explicit __CFDate(CFAbsoluteTime time) : at(time) {}
  void Finalize() {}
  const CFAbsoluteTime at;
};

namespace {

bool DatesEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  return static_cast<const __CFDate*>(a)->at == static_cast<const __CFDate*>(b)->at;
}

CFHashCode HashDate(const kzr::cf::Object* object) {
  double at = static_cast<const __CFDate*>(object)->at;
  uint64_t bits = 0;
  if (at != 0) std::memcpy(&bits, &at, sizeof bits);  // 0.0 and -0.0 alike
  return static_cast<CFHashCode>(bits ^ (bits >> 32));
}

}  // namespace

const kzr::cf::TypeClass __CFDate::kClass =
    kzr::cf::MakeTypeClass<__CFDate>(kzr::cf::kDateTypeID, "CFDate", DatesEqual, HashDate);

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFDateGetTypeID, kzr::cf::kDateTypeID)

// Returns a new date the caller owns.
CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) {
  KZR_CF_FAILABLE_CALL(nullptr);
  return kzr::cf::NewObject<__CFDate>(0, at);
}

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef date) {
  KZR_CF_CALL();
  const __CFDate* live = kzr::cf::Use<__CFDate>(date, __func__);
  return live ? live->at : 0;
}

// The fields of GMT for every time zone: the stand-in has no other.
CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef) {
  KZR_CF_CALL();
  return kzr::cf::GregorianDateOf(at);
}

}  // extern "C"
