// The calls every object answers: retain and release, retain count, type ID, equality, hash;
// and the default allocator, which is the only one.
#include <cstdint>

#include "calls.h"
#include "object.h"
#include "type_ids.h"

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;

// Returns `object` with one retain more for the caller; NULL when it is no live object.
CFTypeRef CFRetain(CFTypeRef object) {
  KZR_CF_CALL();
  kzr::cf::Object* live = kzr::cf::Resolve(object, __func__);
  if (!live) return nullptr;
  kzr::cf::Retain(live);
  return object;
}

// Drops one of the caller's retains; the last one frees the object.
void CFRelease(CFTypeRef object) {
  KZR_CF_CALL();
  if (kzr::cf::Object* live = kzr::cf::Resolve(object, __func__)) kzr::cf::Release(live, __func__);
}

CFIndex CFGetRetainCount(CFTypeRef object) {
  KZR_CF_CALL();
  kzr::cf::Object* live = kzr::cf::Resolve(object, __func__);
  return live ? live->retainCount : 0;
}

CFTypeID CFGetTypeID(CFTypeRef object) {
  KZR_CF_CALL();
  kzr::cf::Object* live = kzr::cf::Resolve(object, __func__);
  return live ? live->type->typeID : kzr::cf::kNoTypeID;
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  KZR_CF_CALL();
  kzr::cf::Object* first = kzr::cf::Resolve(a, __func__);
  kzr::cf::Object* second = kzr::cf::Resolve(b, __func__);
  return first && second && kzr::cf::Equal(first, second);
}

CFHashCode CFHash(CFTypeRef object) {
  KZR_CF_CALL();
  kzr::cf::Object* live = kzr::cf::Resolve(object, __func__);
  return live ? kzr::cf::Hash(live) : 0;
}

}  // extern "C"
