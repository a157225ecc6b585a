// Booleans, numbers and strings as the Variants the host makes of them. A number is read as a
// double when it is of a floating-point type, else as a 32-bit integer when it takes at most 4
// bytes, else as a 64-bit integer; a read that fails falls through to the next.
#include <cstdint>

#include "convert/value_conversions.h"
#include "frame/host_calls.h"
#include "text/owned_blocks.h"
#include "text/unicode_strings.h"

static_assert(sizeof(long) == 4, "kCFNumberLongType is the 32-bit long of the i386 process");

REALobject BooleanToHost(CFTypeRef value) {
  return REALBooleanToVariant(CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0);
}

REALobject NumberToHost(CFTypeRef value) {
  const auto number = static_cast<CFNumberRef>(value);
  if (CFNumberIsFloatType(number)) {
    double real = 0;
    if (CFNumberGetValue(number, kCFNumberDoubleType, &real)) return REALDoubleToVariant(real);
  }
  if (CFNumberGetByteSize(number) <= 4) {
    long integer = 0;
    if (CFNumberGetValue(number, kCFNumberLongType, &integer)) return REALIntegerToVariant(static_cast<int32_t>(integer));
  }
  long long wide = 0;
  if (CFNumberGetValue(number, kCFNumberLongLongType, &wide)) return REALInt64ToVariant(wide);
  return nullptr;
}

// The host string made here is given up once the Variant holds its own lock on it.
REALobject StringToHost(CFTypeRef value) {
  OwnedHostString string(CFString2RBString(static_cast<CFStringRef>(value)));
  return string != nullptr ? REALStringToVariant(string.get()) : nullptr;
}
