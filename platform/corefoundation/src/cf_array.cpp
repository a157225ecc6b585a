// CFArray and CFMutableArray: values in order, retained and compared through the array's
// callbacks (identity and no retain without callbacks).
#include <algorithm>
#include <vector>

#include "calls.h"
#include "object.h"
#include "ranges.h"
#include "type_callbacks.h"
#include "type_ids.h"

struct __CFArray : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;

  explicit __CFArray(const CFArrayCallBacks* callBacksOrNull)
      : callBacks(callBacksOrNull ? *callBacksOrNull : CFArrayCallBacks{}) {}

  void Finalize() {
    std::vector<const void*> held;
    held.swap(values);
    for (const void* value : held) {
      if (callBacks.release) callBacks.release(nullptr, value);
    }
  }
  // Appends `value`, retained through the callbacks.
  void Append(const void* value) { values.push_back(callBacks.retain ? callBacks.retain(nullptr, value) : value); }

  const CFArrayCallBacks callBacks;
  std::vector<const void*> values;
};

namespace {

bool ArraysEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  const auto* first = static_cast<const __CFArray*>(a);
  const auto* second = static_cast<const __CFArray*>(b);
  if (first->values.size() != second->values.size()) return false;
  for (size_t i = 0; i < first->values.size(); ++i) {
    if (!kzr::cf::ValuesEqual(first->callBacks.equal, first->values[i], second->values[i])) return false;
  }
  return true;
}

CFHashCode HashArray(const kzr::cf::Object* object) {
  return static_cast<CFHashCode>(static_cast<const __CFArray*>(object)->values.size());
}

// Returns a new array the caller owns holding `count` values retained through `callBacks`.
__CFArray* NewArray(uint8_t flags, const CFArrayCallBacks* callBacks, const void* const* values, size_t count) {
  __CFArray* array = kzr::cf::NewObject<__CFArray>(flags, callBacks);
  if (!array) return nullptr;
  array->values.reserve(count);
  for (size_t i = 0; i < count; ++i) array->Append(values[i]);
  return array;
}

}  // namespace

const kzr::cf::TypeClass __CFArray::kClass =
    kzr::cf::MakeTypeClass<__CFArray>(kzr::cf::kArrayTypeID, "CFArray", ArraysEqual, HashArray);

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFArrayGetTypeID, kzr::cf::kArrayTypeID)

// Returns a new immutable array the caller owns; NULL for a negative count or missing values.
CFArrayRef CFArrayCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFArrayCallBacks* callBacks) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (numValues < 0 || (numValues > 0 && !values)) return nullptr;
  return NewArray(0, callBacks, values, static_cast<size_t>(numValues));
}

// Returns a new empty mutable array the caller owns; `capacity` is a hint. NULL when negative.
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex capacity, const CFArrayCallBacks* callBacks) {
  KZR_CF_FAILABLE_CALL(nullptr);
  return capacity < 0 ? nullptr : NewArray(kzr::cf::kMutableObject, callBacks, nullptr, 0);
}

// Returns a new immutable copy the caller owns, with the same callbacks.
CFArrayRef CFArrayCreateCopy(CFAllocatorRef, CFArrayRef array) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFArray* live = kzr::cf::Use<__CFArray>(array, __func__);
  return live ? NewArray(0, &live->callBacks, live->values.data(), live->values.size()) : nullptr;
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  KZR_CF_CALL();
  const __CFArray* live = kzr::cf::Use<__CFArray>(array, __func__);
  return live ? static_cast<CFIndex>(live->values.size()) : 0;
}

// Returns the value at `index` (borrowed), or NULL outside the array.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  KZR_CF_CALL();
  const __CFArray* live = kzr::cf::Use<__CFArray>(array, __func__);
  return live && kzr::cf::IndexInside(index, live->values.size(), live, __func__) ? live->values[index] : nullptr;
}

// Writes the values of `range` (borrowed); nothing for a range outside the array.
void CFArrayGetValues(CFArrayRef array, CFRange range, const void** values) {
  KZR_CF_CALL();
  const __CFArray* live = kzr::cf::Use<__CFArray>(array, __func__);
  if (!live || !kzr::cf::RangeInside(range, live->values.size(), live, __func__) || !values) return;
  std::copy_n(live->values.begin() + range.location, range.length, values);
}

// Calls `applier` for the values of `range` in order, values borrowed.
void CFArrayApplyFunction(CFArrayRef array, CFRange range, CFArrayApplierFunction applier, void* context) {
  KZR_CF_CALL();
  const __CFArray* live = kzr::cf::Use<__CFArray>(array, __func__);
  if (!live || !kzr::cf::RangeInside(range, live->values.size(), live, __func__) || !applier) return;
  for (CFIndex i = range.location; i < range.location + range.length && static_cast<size_t>(i) < live->values.size();
       ++i) {
    applier(live->values[i], context);
  }
}

void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
  KZR_CF_CALL();
  if (__CFArray* live = kzr::cf::UseMutable<__CFArray>(array, __func__)) live->Append(value);
}

}  // extern "C"
