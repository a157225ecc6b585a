// Variants: host objects that hold one value of a scalar kind or a string, made by the entries
// "StringToVariant", "IntegerToVariant" (also "Int32ToVariant"), "Int64ToVariant",
// "DoubleToVariant" and "BooleanToVariant". A String Variant keeps a lock on its string.
#ifndef KZR_HOST_VALUES_VARIANT_H
#define KZR_HOST_VALUES_VARIANT_H

#include "api/value.h"
#include "host_state.h"

namespace kzr::host {

struct HostObject;
struct HostString;

void AddVariantClass(HostState& state);

// Returns a new Variant holding a string or scalar `value` (a string with a lock of the Variant's
// own), made by the host itself rather than through an entry; the caller owns it. Nil for nil or
// an object, or without the class.
HostObject* NewVariantOf(const Value& value);

bool IsVariant(const HostObject* object);
// The value a live Variant holds (a string with a lock of its own for the Value); nil for
// anything else.
Value VariantValueOf(HostObject* variant);
// The string a live String Variant holds, without a lock of the caller's own (the Variant keeps
// its lock); null for any other Variant or object.
const HostString* VariantString(HostObject* variant);

}  // namespace kzr::host

#endif
