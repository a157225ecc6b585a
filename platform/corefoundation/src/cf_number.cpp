// CFNumber: a value of any CFNumberType, stored as its canonical type, read back as any type
// with the flag for lost information.
#include "calls.h"
#include "number_value.h"
#include "object.h"
#include "type_ids.h"

// Wraps a number in an immutable object: creation reads the caller's memory into a NumberValue and
// keeps it beside the canonical form of the requested type. The type queries answer from that
// canonical type, while equality, hashing and reading back work from the value. Both fields are
// const, so a number never changes after construction.
struct __CFNumber : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;
  __CFNumber(CFNumberType canonicalType, const kzr::cf::NumberValue& initial)
      : numberType(canonicalType), value(initial) {}
  void Finalize() {}
  const CFNumberType numberType;  // canonical
  const kzr::cf::NumberValue value;
};

namespace {

// Compares the values alone; numberType is not consulted. HashNumber must keep to the same input,
// since equal numbers have to hash alike.
bool NumbersEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  return kzr::cf::NumberValuesEqual(static_cast<const __CFNumber*>(a)->value, static_cast<const __CFNumber*>(b)->value);
}

CFHashCode HashNumber(const kzr::cf::Object* object) {
  return kzr::cf::HashNumberValue(static_cast<const __CFNumber*>(object)->value);
}

}  // namespace

const kzr::cf::TypeClass __CFNumber::kClass =
    kzr::cf::MakeTypeClass<__CFNumber>(kzr::cf::kNumberTypeID, "CFNumber", NumbersEqual, HashNumber);

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFNumberGetTypeID, kzr::cf::kNumberTypeID)

// Returns a new number the caller owns; NULL for no CFNumberType or no value.
CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* valuePtr) {
  KZR_CF_FAILABLE_CALL(nullptr);
  CFNumberType canonical = kzr::cf::CanonicalNumberType(type);
  // A zero canonical type marks an unknown `type`, so ReadNumberValue is reached only with a known
  // one.
  if (!canonical || !valuePtr) return nullptr;
  // Reads with the caller's `type`, not the canonical one, because that is what valuePtr points
  // to.
  return kzr::cf::NewObject<__CFNumber>(0, canonical, kzr::cf::ReadNumberValue(type, valuePtr));
}

CFNumberType CFNumberGetType(CFNumberRef number) {
  KZR_CF_CALL();
  const __CFNumber* live = kzr::cf::Use<__CFNumber>(number, __func__);
  return live ? live->numberType : static_cast<CFNumberType>(0);
}

CFIndex CFNumberGetByteSize(CFNumberRef number) {
  KZR_CF_CALL();
  const __CFNumber* live = kzr::cf::Use<__CFNumber>(number, __func__);
  // The size is that of the canonical type, which may differ from the type given at creation.
  return live ? kzr::cf::NumberTypeSize(live->numberType) : 0;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  KZR_CF_CALL();
  const __CFNumber* live = kzr::cf::Use<__CFNumber>(number, __func__);
  return live && kzr::cf::IsFloatNumberType(live->numberType);
}

Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* valuePtr) {
  KZR_CF_FAILABLE_CALL(false);
  const __CFNumber* live = kzr::cf::Use<__CFNumber>(number, __func__);
  // On these refusals nothing is written to valuePtr.
  if (!live || !valuePtr || !kzr::cf::CanonicalNumberType(type)) return false;
  return kzr::cf::WriteNumberValue(live->value, type, valuePtr);
}

}  // extern "C"
