// The array entries: "RuntimeArrayCreateSingleDimBoundedArray", "RuntimeUBound", and the entries
// that hand out the insert, get and set procedures, each under both of its names; arrays made
// short or filled with objects of the host's own where the configuration says so.
#include <algorithm>
#include <cstdint>

#include "arrays/object_array.h"
#include "entries/entry_tables.h"
#include "objects/object_books.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

using InsertProc = void (*)(HostObject* array, int32_t index, HostObject* element);
using GetProc = HostObject* (*)(HostObject* array, int32_t index);
using SetProc = void (*)(HostObject* array, HostObject* element, int32_t index);

// Inserts `element` at `index`; the array takes a lock of its own.
void InsertProcedure(HostObject* array, int32_t index, HostObject* element) {
  if (EnterCall("ObjectArrayInsert", array)) return;
  InsertArrayElement(array, index, element, "ObjectArrayInsert");
}

// Returns the element at `index` with a lock the caller owns; nil out of range.
HostObject* GetProcedure(HostObject* array, int32_t index) {
  if (EnterCall("ObjectArrayGet", array)) return nullptr;
  return GetArrayElement(array, index, "ObjectArrayGet");
}

// Replaces the element at `index`: locks the new one, unlocks the old one.
void SetProcedure(HostObject* array, HostObject* element, int32_t index) {
  if (EnterCall("ObjectArraySet", array)) return;
  SetArrayElement(array, element, index, "ObjectArraySet");
}

// The procedure for a live array; null (reported) for anything else.
template <typename Proc>
Proc ProcedureFor(const char* entry, HostObject* array, Proc procedure) {
  if (EnterCall(entry, array) || !CheckObjectArray(array, entry)) return nullptr;
  return procedure;
}

InsertProc PluginInsertProcEntry(HostObject* a) { return ProcedureFor("PluginObjectArrayInsertProc", a, &InsertProcedure); }
InsertProc DirectInsertProcEntry(HostObject* a) { return ProcedureFor("RuntimeArrayDirectGetInsertProc", a, &InsertProcedure); }
GetProc PluginGetProcEntry(HostObject* a) { return ProcedureFor("PluginObjectArrayGetProc", a, &GetProcedure); }
GetProc DirectGetProcEntry(HostObject* a) { return ProcedureFor("RuntimeArrayDirectGetGetProc", a, &GetProcedure); }
SetProc PluginSetProcEntry(HostObject* a) { return ProcedureFor("PluginObjectArraySetProc", a, &SetProcedure); }
SetProc DirectSetProcEntry(HostObject* a) { return ProcedureFor("RuntimeArrayDirectGetSetProc", a, &SetProcedure); }

// Puts an Integer Variant of its index, locked by the array alone, into every slot of `array`.
void FillWithVariants(HostObject* array) {
  for (int32_t i = 0; i < ArrayCount(array); ++i) {
    HostObject* filler = NewVariantOf(Value::Integer(i));
    SetArrayElement(array, filler, i, "array creation");
    DropObjectLock(filler, "array creation");
  }
}

// Returns a new array the caller owns; a host configured to make short arrays makes it with
// that many elements fewer (never fewer than none), one configured to fill them fills them.
HostObject* CreateArrayEntry(int32_t elementType, int32_t upperBound) {
  if (EnterCall("RuntimeArrayCreateSingleDimBoundedArray")) return nullptr;
  const HostState* state = ActiveHostState();
  const int64_t shortBy = state != nullptr ? state->config.arraysShortBy : 0;
  const int64_t made = upperBound < -1 ? upperBound : std::max<int64_t>(-1, int64_t{upperBound} - shortBy);
  HostObject* array = NewObjectArray(elementType, static_cast<int32_t>(made));
  if (array != nullptr && state != nullptr && state->config.arraysComeFilled) FillWithVariants(array);
  return array;
}

// The upper bound, count - 1; -1 for anything that is not an array.
int32_t UBoundEntry(HostObject* array) {
  if (EnterCall("RuntimeUBound", array)) return 0;
  return CheckObjectArray(array, "RuntimeUBound") ? ArrayCount(array) - 1 : -1;
}

template <typename Function>
void* Entry(Function function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

const EntryPoint kArrayEntryPoints[] = {
    {"RuntimeArrayCreateSingleDimBoundedArray", Entry(&CreateArrayEntry)},
    {"RuntimeUBound", Entry(&UBoundEntry)},
    {"PluginObjectArrayInsertProc", Entry(&PluginInsertProcEntry)},
    {"RuntimeArrayDirectGetInsertProc", Entry(&DirectInsertProcEntry)},
    {"PluginObjectArrayGetProc", Entry(&PluginGetProcEntry)},
    {"RuntimeArrayDirectGetGetProc", Entry(&DirectGetProcEntry)},
    {"PluginObjectArraySetProc", Entry(&PluginSetProcEntry)},
    {"RuntimeArrayDirectGetSetProc", Entry(&DirectSetProcEntry)},
};
const size_t kArrayEntryPointCount = sizeof kArrayEntryPoints / sizeof kArrayEntryPoints[0];

}  // namespace kzr::host
