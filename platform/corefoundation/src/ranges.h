// Checks of indexes and ranges given to CF calls against an object's length; what lies outside
// is reported as misuse in the name of the call.
#ifndef KZR_CF_RANGES_H
#define KZR_CF_RANGES_H

#include <cstddef>

#include "object.h"

namespace kzr::cf {

// True when 0 <= index < count; otherwise reports the index against `object`.
bool IndexInside(CFIndex index, size_t count, const Object* object, const char* function);
// True when `range` lies within 0..count; otherwise reports the range against `object`.
bool RangeInside(CFRange range, size_t count, const Object* object, const char* function);

}  // namespace kzr::cf

#endif
