// The standard container callbacks: retain and release through the object core, equality and
// hash through the class table, and string keys copied on the way in. Calls made through them
// are not counted as public calls.
#include "type_callbacks.h"

#include <cstdint>

#include "cf_string.h"
#include "object.h"

namespace {

constexpr const char* kCallbackName = "a container's callback";

// Returns `value` with one retain more for the container.
const void* RetainValue(CFAllocatorRef, const void* value) {
  kzr::cf::Object* live = kzr::cf::Resolve(value, kCallbackName);
  if (live) kzr::cf::Retain(live);
  return value;
}

// Drops the container's retain of `value`.
void ReleaseValue(CFAllocatorRef, const void* value) {
  if (kzr::cf::Object* live = kzr::cf::Resolve(value, kCallbackName)) kzr::cf::Release(live, kCallbackName);
}

// Returns a copy of the string key that the container owns (the key itself retained when it is
// immutable); any other object is retained as it is.
const void* CopyStringKey(CFAllocatorRef allocator, const void* key) {
  kzr::cf::Object* live = kzr::cf::Resolve(key, kCallbackName);
  if (!live || live->type != &__CFString::kClass) return RetainValue(allocator, key);
  __CFString* copy = kzr::cf::CopyString(static_cast<__CFString*>(live));
  return copy ? copy : RetainValue(allocator, key);
}

Boolean EqualValues(const void* a, const void* b) {
  kzr::cf::Object* first = kzr::cf::Resolve(a, kCallbackName);
  kzr::cf::Object* second = kzr::cf::Resolve(b, kCallbackName);
  return first && second && kzr::cf::Equal(first, second);
}

CFHashCode HashValue(const void* value) {
  kzr::cf::Object* live = kzr::cf::Resolve(value, kCallbackName);
  return live ? kzr::cf::Hash(live) : static_cast<CFHashCode>(reinterpret_cast<uintptr_t>(value));
}

}  // namespace

extern "C" {

const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0,       RetainValue, ReleaseValue,
                                                                nullptr, EqualValues, HashValue};
const CFDictionaryKeyCallBacks kCFCopyStringDictionaryKeyCallBacks = {0,       CopyStringKey, ReleaseValue,
                                                                      nullptr, EqualValues,   HashValue};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, RetainValue, ReleaseValue, nullptr, EqualValues};
const CFArrayCallBacks kCFTypeArrayCallBacks = {0, RetainValue, ReleaseValue, nullptr, EqualValues};
const CFSetCallBacks kCFTypeSetCallBacks = {0, RetainValue, ReleaseValue, nullptr, EqualValues, HashValue};

}  // extern "C"
