// The value inside a CFNumber and its conversions: reading a C value of any CFNumberType into it,
// writing it out as any CFNumberType with saturation and a flag for lost information, and
// comparing and hashing values across integer and floating-point kinds.
#ifndef KZR_CF_NUMBER_VALUE_H
#define KZR_CF_NUMBER_VALUE_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

namespace kzr::cf {

struct NumberValue {
  bool isFloat = false;
  int64_t integer = 0;  // when !isFloat
  double real = 0;      // when isFloat
};

// The type that `type` is stored as on this system (kCFNumberIntType: kCFNumberSInt32Type, ...);
// 0 for a value that is no CFNumberType.
CFNumberType CanonicalNumberType(CFNumberType type);
// Bytes of a value of `type` (canonical or not); 0 for no CFNumberType.
CFIndex NumberTypeSize(CFNumberType type);
bool IsFloatNumberType(CFNumberType type);

// Reads the C value of `type` at `source` (which may be unaligned).
NumberValue ReadNumberValue(CFNumberType type, const void* source);
// Writes `value` converted to `type` at `target` (which may be unaligned): out-of-range values
// saturate, floating-point values are truncated toward zero for integer types, NaN gives 0.
// False when the written value differs from `value`.
bool WriteNumberValue(const NumberValue& value, CFNumberType type, void* target);

bool NumberValuesEqual(const NumberValue& a, const NumberValue& b);
// Equal values (1 and 1.0 among them) hash alike.
CFHashCode HashNumberValue(const NumberValue& value);

}  // namespace kzr::cf

#endif
