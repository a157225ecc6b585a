// Index and range checks against an object's length, reporting what lies outside as misuse.
#include "ranges.h"

#include <cstdint>

namespace kzr::cf {

bool IndexInside(CFIndex index, size_t count, const Object* object, const char* function) {
  if (index >= 0 && static_cast<size_t>(index) < count) return true;
  ReportMisuse(function, object, "index %ld outside a %s of %zu", static_cast<long>(index), object->type->name, count);
  return false;
}

bool RangeInside(CFRange range, size_t count, const Object* object, const char* function) {
  int64_t end = static_cast<int64_t>(range.location) + range.length;
  if (range.location >= 0 && range.length >= 0 && end <= static_cast<int64_t>(count)) return true;
  ReportMisuse(function, object, "range {%ld, %ld} outside a %s of %zu", static_cast<long>(range.location),
               static_cast<long>(range.length), object->type->name, count);
  return false;
}

}  // namespace kzr::cf
