// What a sibling wrapper that the plug-in handed to host code holds, read as the family's plug-ins
// read it: the Core Foundation reference at byte 24 and the tag at byte 32 of the object.
#ifndef KZR_TESTS_SUPPORT_WRAPPED_VALUES_H
#define KZR_TESTS_SUPPORT_WRAPPED_VALUES_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstddef>
#include <cstdint>

#include "api/refs.h"

namespace kzr {

// The 32-bit word at `offset` bytes into the object; the object must be live.
uint32_t ObjectWord(const host::ObjectRef& object, size_t offset);
// The reference a wrapper holds; null for nil.
CFTypeRef WrappedReference(const host::ObjectRef& wrapper);
// The wrapper's CF dictionary, null for nil or a wrapper of anything else.
CFDictionaryRef WrappedDictionary(const host::ObjectRef& wrapper);

}  // namespace kzr

#endif
