// Conversions of CFNumber values: which C type each CFNumberType is here (the i386 sizes), reading
// and writing them, and comparing values exactly across integer and floating-point kinds.
#include "number_value.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace kzr::cf {
namespace {

// 2^63 is one past the largest int64_t and exact as a double, while the largest int64_t itself is
// not, so range tests compare with `<` against this value.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Clamps to the nearest end of Int's range and reports whether the value fitted: 300 as int8_t
// stores 127 and returns false.
template <typename Int>
bool IntegerFromInteger(int64_t value, Int* out) {
  constexpr int64_t lowest = std::numeric_limits<Int>::min();
  constexpr int64_t highest = std::numeric_limits<Int>::max();
  *out = static_cast<Int>(value < lowest ? lowest : value > highest ? highest : value);
  return value >= lowest && value <= highest;
}

template <typename Int>
bool IntegerFromReal(double value, Int* out) {
  // The minimum is negated because the maximum of int64_t would round when turned into a double.
  const double limit = -static_cast<double>(std::numeric_limits<Int>::min());  // 2^(bits-1), exact
  if (std::isnan(value)) {
    *out = 0;
    return false;
  }
  // The range must be checked before the cast, since casting an out-of-range double to an integer
  // is undefined. For int8_t the limit is 128, so 127.9 passes and is cut to 127, while 128.0 and
  // infinity are clamped to 127.
  if (value >= limit || value < -limit) {
    *out = value > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    return false;
  }
  *out = static_cast<Int>(value);
  // The cast drops the fraction, so 2.5 stores 2 and returns false, while 2.0 returns true.
  return static_cast<double>(*out) == value;
}

template <typename Real>
bool RealFromInteger(int64_t value, Real* out) {
  // Through memory, so that the value is rounded to Real even where the i386 x87 unit converts
  // 64-bit integers with a wider mantissa.
  volatile Real rounded = static_cast<Real>(value);
  *out = rounded;
  // Large integers can round up to 2^63, which would overflow the cast back, so that bound is
  // tested first. As a float, 16777217 becomes 16777216 and the round trip returns false.
  return *out < static_cast<Real>(kTwoTo63) && static_cast<int64_t>(*out) == value;
}

bool FloatFromReal(double value, float* out) {
  // NaN and the infinities pass through as they are; only finite values beyond FLT_MAX are
  // clamped, so 1e300 stores FLT_MAX and returns false.
  if (std::isnan(value) || std::isinf(value) || std::fabs(value) <= FLT_MAX) {
    *out = static_cast<float>(value);
    // NaN never equals itself, so it needs its own test to count as exact.
    return std::isnan(value) || static_cast<double>(*out) == value;
  }
  *out = value > 0 ? FLT_MAX : -FLT_MAX;
  return false;
}

bool DoubleFromReal(double value, double* out) {
  *out = value;
  return true;
}

// Converts `value` to the C type `T` with the conversion that fits its kind, then stores it.
template <typename T>
bool Write(const NumberValue& value, void* target) {
  T converted{};
  bool exact;
  if constexpr (std::is_integral_v<T>) {
    exact = value.isFloat ? IntegerFromReal(value.real, &converted) : IntegerFromInteger(value.integer, &converted);
  } else if constexpr (std::is_same_v<T, float>) {
    exact = value.isFloat ? FloatFromReal(value.real, &converted) : RealFromInteger(value.integer, &converted);
  } else {
    exact = value.isFloat ? DoubleFromReal(value.real, &converted) : RealFromInteger(value.integer, &converted);
  }
  // The converted value is stored even when inexact, and copying bytes puts no alignment demand on
  // `target`.
  std::memcpy(target, &converted, sizeof converted);
  return exact;
}

// Widens the stored value to int64_t or double, which loses nothing for the types used here.
template <typename T>
NumberValue Read(const void* source) {
  T stored;
  std::memcpy(&stored, source, sizeof stored);
  NumberValue value;
  value.isFloat = std::is_floating_point_v<T>;
  if constexpr (std::is_floating_point_v<T>) {
    value.real = stored;
  } else {
    value.integer = stored;
  }
  return value;
}

// An integral double within the 64-bit range as that integer.
bool AsInteger(double real, int64_t* integer) {
  // The range test is written negated so that NaN, for which both comparisons are false, is
  // refused before the cast.
  if (!(real >= -kTwoTo63 && real < kTwoTo63) || std::trunc(real) != real) return false;
  *integer = static_cast<int64_t>(real);
  return true;
}

}  // namespace

CFNumberType CanonicalNumberType(CFNumberType type) {
  switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      return kCFNumberSInt8Type;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return kCFNumberSInt16Type;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
    case kCFNumberNSIntegerType:
      return kCFNumberSInt32Type;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
      return kCFNumberSInt64Type;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
    case kCFNumberCGFloatType:
      return kCFNumberFloat32Type;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
      return kCFNumberFloat64Type;
  }
  // Zero marks a type outside the list; NumberTypeSize turns it into size 0.
  return static_cast<CFNumberType>(0);
}

CFIndex NumberTypeSize(CFNumberType type) {
  switch (CanonicalNumberType(type)) {
    case kCFNumberSInt8Type:
      return 1;
    case kCFNumberSInt16Type:
      return 2;
    case kCFNumberSInt32Type:
    case kCFNumberFloat32Type:
      return 4;
    case kCFNumberSInt64Type:
    case kCFNumberFloat64Type:
      return 8;
    default:
      return 0;
  }
}

bool IsFloatNumberType(CFNumberType type) {
  CFNumberType canonical = CanonicalNumberType(type);
  return canonical == kCFNumberFloat32Type || canonical == kCFNumberFloat64Type;
}

// A type that is not recognised falls to the default and reads eight bytes as a double, so the
// type has to be checked beforehand.
NumberValue ReadNumberValue(CFNumberType type, const void* source) {
  switch (CanonicalNumberType(type)) {
    case kCFNumberSInt8Type:
      return Read<int8_t>(source);
    case kCFNumberSInt16Type:
      return Read<int16_t>(source);
    case kCFNumberSInt32Type:
      return Read<int32_t>(source);
    case kCFNumberSInt64Type:
      return Read<int64_t>(source);
    case kCFNumberFloat32Type:
      return Read<float>(source);
    default:
      return Read<double>(source);
  }
}

bool WriteNumberValue(const NumberValue& value, CFNumberType type, void* target) {
  switch (CanonicalNumberType(type)) {
    case kCFNumberSInt8Type:
      return Write<int8_t>(value, target);
    case kCFNumberSInt16Type:
      return Write<int16_t>(value, target);
    case kCFNumberSInt32Type:
      return Write<int32_t>(value, target);
    case kCFNumberSInt64Type:
      return Write<int64_t>(value, target);
    case kCFNumberFloat32Type:
      return Write<float>(value, target);
    default:
      return Write<double>(value, target);
  }
}

// Mixed kinds are compared as integers, because converting to double would make 2^53 + 1 equal
// 2^53. Two NaNs count as equal.
bool NumberValuesEqual(const NumberValue& a, const NumberValue& b) {
  if (!a.isFloat && !b.isFloat) return a.integer == b.integer;
  if (a.isFloat && b.isFloat) return a.real == b.real || (std::isnan(a.real) && std::isnan(b.real));
  const NumberValue& real = a.isFloat ? a : b;
  const NumberValue& integer = a.isFloat ? b : a;
  int64_t asInteger;
  return AsInteger(real.real, &asInteger) && asInteger == integer.integer;
}

// Values that NumberValuesEqual holds equal must hash alike: 3 and 3.0 both hash the integer 3,
// and -0.0 hashes as 0.
CFHashCode HashNumberValue(const NumberValue& value) {
  int64_t integer = value.integer;
  uint64_t bits;
  if (!value.isFloat || AsInteger(value.real, &integer)) {
    bits = static_cast<uint64_t>(integer);
  } else if (std::isnan(value.real)) {
    // One fixed pattern stands for every NaN, whatever its payload bits.
    bits = 0x7ff8000000000000ULL;
  } else {
    std::memcpy(&bits, &value.real, sizeof bits);
  }
  // Folds the high bits into the low ones, which are all that a 32-bit CFHashCode keeps; the low
  // half of the double 0.5 is all zero.
  bits ^= bits >> 33;
  bits *= 0xff51afd7ed558ccdULL;
  bits ^= bits >> 33;
  return static_cast<CFHashCode>(bits);
}

}  // namespace kzr::cf
