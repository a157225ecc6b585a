// The callbacks behind kCFTypeDictionaryKeyCallBacks, kCFTypeDictionaryValueCallBacks,
// kCFCopyStringDictionaryKeyCallBacks, kCFTypeArrayCallBacks and kCFTypeSetCallBacks, and the null
// callbacks' identity rules, for the containers.
#ifndef KZR_CF_TYPE_CALLBACKS_H
#define KZR_CF_TYPE_CALLBACKS_H

#include <CoreFoundation/CoreFoundation.h>

namespace kzr::cf {

// Values compared with `equal`, or by identity when it is null.
inline bool ValuesEqual(Boolean (*equal)(const void*, const void*), const void* a, const void* b) {
  return a == b || (equal && a && b && equal(a, b));
}

}  // namespace kzr::cf

#endif
