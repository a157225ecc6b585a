// CFSet: each value once, compared and retained through the set's callbacks (identity and no
// retain without callbacks). The values are kept in the order they were first given, so that
// CFSetGetValues hands them back as made (a real set's order is its own; callers must not rely
// on one, but a reader of a registry dump can show the members as the dump showed them).
#include <algorithm>
#include <vector>

#include "calls.h"
#include "object.h"
#include "type_callbacks.h"
#include "type_ids.h"

struct __CFSet : kzr::cf::Object {
  static const kzr::cf::TypeClass kClass;

  explicit __CFSet(const CFSetCallBacks* callBacksOrNull) : callBacks(callBacksOrNull ? *callBacksOrNull : CFSetCallBacks{}) {}

  void Finalize() {
    std::vector<const void*> held;
    held.swap(values);
    for (const void* value : held) {
      if (callBacks.release) callBacks.release(nullptr, value);
    }
  }

  bool Contains(const void* value) const {
    return std::any_of(values.begin(), values.end(),
                       [&](const void* member) { return kzr::cf::ValuesEqual(callBacks.equal, member, value); });
  }

  // Adds `value`, retained through the callbacks, unless an equal value is in the set already.
  void Add(const void* value) {
    if (!Contains(value)) values.push_back(callBacks.retain ? callBacks.retain(nullptr, value) : value);
  }

  const CFSetCallBacks callBacks;
  std::vector<const void*> values;
};

namespace {

// Equal sets hold equal members, in any order.
bool SetsEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  const auto* first = static_cast<const __CFSet*>(a);
  const auto* second = static_cast<const __CFSet*>(b);
  if (first->values.size() != second->values.size()) return false;
  return std::all_of(first->values.begin(), first->values.end(), [&](const void* value) { return second->Contains(value); });
}

CFHashCode HashSet(const kzr::cf::Object* object) { return static_cast<CFHashCode>(static_cast<const __CFSet*>(object)->values.size()); }

}  // namespace

const kzr::cf::TypeClass __CFSet::kClass = kzr::cf::MakeTypeClass<__CFSet>(kzr::cf::kSetTypeID, "CFSet", SetsEqual, HashSet);

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFSetGetTypeID, kzr::cf::kSetTypeID)

// Returns a new immutable set the caller owns holding each of the `numValues` values once,
// retained through `callBacks`; NULL for a negative count or missing values.
CFSetRef CFSetCreate(CFAllocatorRef, const void** values, CFIndex numValues, const CFSetCallBacks* callBacks) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (numValues < 0 || (numValues > 0 && !values)) return nullptr;
  __CFSet* set = kzr::cf::NewObject<__CFSet>(0, callBacks);
  if (!set) return nullptr;
  set->values.reserve(static_cast<size_t>(numValues));
  for (CFIndex i = 0; i < numValues; ++i) set->Add(values[i]);
  return set;
}

CFIndex CFSetGetCount(CFSetRef set) {
  KZR_CF_CALL();
  const __CFSet* live = kzr::cf::Use<__CFSet>(set, __func__);
  return live ? static_cast<CFIndex>(live->values.size()) : 0;
}

// Writes every value (borrowed) in the order first given; `values` must hold CFSetGetCount of them.
void CFSetGetValues(CFSetRef set, const void** values) {
  KZR_CF_CALL();
  const __CFSet* live = kzr::cf::Use<__CFSet>(set, __func__);
  if (live && values) std::copy(live->values.begin(), live->values.end(), values);
}

}  // extern "C"
