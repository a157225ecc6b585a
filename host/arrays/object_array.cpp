// Host arrays of object references: the element table is a malloc'd block of object references
// that doubles when full; word 7 of the array follows it, stays null or holds the decoy page.
#include "arrays/object_array.h"

#include <cstdlib>
#include <cstring>

#include "abi/object_layout.h"
#include "misuse.h"
#include "no_access_page.h"
#include "objects/host_classes.h"
#include "objects/object_books.h"

namespace kzr::host {
namespace {

constexpr const char* kArrayClassName = "Object()";
constexpr int32_t kLargestArray = 1 << 24;
constexpr int32_t kFirstCapacity = 4;

ArrayData* DataOf(HostObject* array) { return reinterpret_cast<ArrayData*>(InstanceData(array)); }

HostObject** Elements(const ArrayData* data) {
  return reinterpret_cast<HostObject**>(static_cast<uintptr_t>(data->elements));
}

uint32_t AddressWord(const void* pointer) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer)); }

// Word 7 as the array's rule has it.
uint32_t TableWord(const ArrayData* data) {
  switch (data->tableWordRule) {
    case kTableWordFollowsTable: return data->elements;
    case kTableWordNull: return 0;
    default: return ArrayDecoyAddress();
  }
}

// The rule of arrays made in the active host.
uint32_t ActiveTableWordRule() {
  if (ActiveHostVersion() >= kOpaqueObjectsHostVersion) return kTableWordNoAccess;
  const HostState* state = ActiveHostState();
  return state != nullptr && !state->config.arraysShowElementTable ? kTableWordNull : kTableWordFollowsTable;
}

// Makes room for at least `needed` elements; false when memory is short.
bool Reserve(ArrayData* data, int32_t needed) {
  if (needed <= data->capacity) return true;
  if (needed > kLargestArray) return false;
  int32_t capacity = data->capacity > 0 ? data->capacity : kFirstCapacity;
  while (capacity < needed) capacity *= 2;
  void* grown = std::realloc(Elements(data), static_cast<size_t>(capacity) * sizeof(HostObject*));
  if (grown == nullptr) return false;
  std::memset(static_cast<HostObject**>(grown) + data->capacity, 0,
              static_cast<size_t>(capacity - data->capacity) * sizeof(HostObject*));
  data->elements = AddressWord(grown);
  data->capacity = capacity;
  data->tableWord = TableWord(data);
  return true;
}

// Unlocks every element and frees the table.
void DestroyArray(HostObject* array) {
  ArrayData* data = DataOf(array);
  HostObject** elements = Elements(data);
  for (int32_t i = 0; i < data->count; ++i) DropObjectLock(elements[i], "array destruction");
  std::free(elements);
}

// The array's data when `array` is a live array; reports anything else but nil.
ArrayData* CheckArray(HostObject* array, const char* caller) {
  return CheckObjectArray(array, caller) ? DataOf(array) : nullptr;
}

// True when `element` may be stored: nil or a live object.
bool CheckElement(HostObject* element, const char* caller) {
  return element == nullptr || CheckLiveObject(element, caller);
}

}  // namespace

void AddArrayClass(HostState& state) {
  AddHostClass(state, {kArrayClassName, ClassKind::kArray, sizeof(ArrayData), nullptr, &DestroyArray});
}

HostObject* NewObjectArray(int32_t elementType, int32_t upperBound) {
  if (elementType != kObjectElementType || upperBound < -1 || upperBound >= kLargestArray) return nullptr;
  HostObject* array = CreateObject(FindHostClass(kArrayClassName));
  if (array == nullptr) return nullptr;
  ArrayData* data = DataOf(array);
  data->elementType = elementType;
  data->tableWordRule = ActiveTableWordRule();
  data->tableWord = TableWord(data);
  if (!Reserve(data, upperBound + 1)) {
    DropObjectLock(array, "array creation");
    return nullptr;
  }
  data->count = upperBound + 1;
  return array;
}

bool IsObjectArray(const HostObject* object) {
  const HostClass* hostClass = ClassOf(object);
  return hostClass != nullptr && hostClass->kind == ClassKind::kArray;
}

bool CheckObjectArray(HostObject* object, const char* caller) {
  if (RefusedNil(object, caller, "a host array") || !CheckLiveObject(object, caller)) return false;
  if (IsObjectArray(object)) return true;
  ReportHostMisuse(caller, object, "is not a host array");
  return false;
}

int32_t ArrayCount(HostObject* array) { return IsObjectArray(array) ? DataOf(array)->count : -1; }

HostObject* ArrayElementAt(HostObject* array, int32_t index) {
  if (!IsObjectArray(array)) return nullptr;
  ArrayData* data = DataOf(array);
  return index >= 0 && index < data->count ? Elements(data)[index] : nullptr;
}

void InsertArrayElement(HostObject* array, int32_t index, HostObject* element, const char* caller) {
  ArrayData* data = CheckArray(array, caller);
  if (data == nullptr || !CheckElement(element, caller)) return;
  if (index < 0 || index > data->count) {
    ReportHostMisuse(caller, array, "was given an insertion index outside the array");
    return;
  }
  if (!Reserve(data, data->count + 1)) return;
  HostObject** elements = Elements(data);
  std::memmove(elements + index + 1, elements + index, static_cast<size_t>(data->count - index) * sizeof(HostObject*));
  AddObjectLock(element, caller);
  elements[index] = element;
  ++data->count;
}

// Returns the element with a new lock the caller owns.
HostObject* GetArrayElement(HostObject* array, int32_t index, const char* caller) {
  if (CheckArray(array, caller) == nullptr) return nullptr;
  HostObject* element = ArrayElementAt(array, index);
  AddObjectLock(element, caller);
  return element;
}

void SetArrayElement(HostObject* array, HostObject* element, int32_t index, const char* caller) {
  ArrayData* data = CheckArray(array, caller);
  if (data == nullptr || !CheckElement(element, caller)) return;
  if (index < 0 || index >= data->count) {
    ReportHostMisuse(caller, array, "was given an index outside the array");
    return;
  }
  AddObjectLock(element, caller);
  HostObject* old = Elements(data)[index];
  Elements(data)[index] = element;
  DropObjectLock(old, caller);
}

uint32_t ArrayDecoyAddress() { return AddressWord(NoAccessPage()); }

}  // namespace kzr::host
