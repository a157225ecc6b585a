// CFNull and CFBoolean: the static objects kCFNull, kCFBooleanTrue and kCFBooleanFalse, which
// are never freed and not counted live.
#include "calls.h"
#include "object.h"
#include "type_ids.h"

struct __CFNull : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;
  void Finalize() {}
};

struct __CFBoolean : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;
  explicit __CFBoolean(bool isTrue) : value(isTrue) {}
  void Finalize() {}
  const bool value;
};

const kzr::cf::TypeClass __CFNull::kClass =
    kzr::cf::MakeTypeClass<__CFNull>(kzr::cf::kNullTypeID, "CFNull", nullptr, nullptr);
const kzr::cf::TypeClass __CFBoolean::kClass =
    kzr::cf::MakeTypeClass<__CFBoolean>(kzr::cf::kBooleanTypeID, "CFBoolean", nullptr, nullptr);

namespace {

// Gives a static object its class and enters it into the books at load time.
template <typename T>
T* Statically(T* object) {
  object->type = &T::kClass;
  kzr::cf::NoteCreated(object, kzr::cf::kStaticObject);
  return object;
}

__CFNull gNull;
__CFBoolean gTrue(true);
__CFBoolean gFalse(false);

}  // namespace

extern "C" {

const CFNullRef kCFNull = Statically(&gNull);
const CFBooleanRef kCFBooleanTrue = Statically(&gTrue);
const CFBooleanRef kCFBooleanFalse = Statically(&gFalse);

KZR_CF_GET_TYPE_ID_FUNCTION(CFNullGetTypeID, kzr::cf::kNullTypeID)

KZR_CF_GET_TYPE_ID_FUNCTION(CFBooleanGetTypeID, kzr::cf::kBooleanTypeID)

Boolean CFBooleanGetValue(CFBooleanRef boolean) {
  KZR_CF_CALL();
  const __CFBoolean* live = kzr::cf::Use<__CFBoolean>(boolean, __func__);
  return live && live->value;
}

}  // extern "C"
