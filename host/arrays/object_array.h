// Host arrays of object references (element type 4): created with upper bound + 1 nil slots,
// grown by insertion in amortised constant time, unlocking their elements when destroyed.
// Below host version 2017.0 word 7 of the array follows its element table (or stays null when
// the host's configuration says its arrays hide it); from 2017.0 it points to a page that must
// never be read.
#ifndef KZR_HOST_ARRAYS_OBJECT_ARRAY_H
#define KZR_HOST_ARRAYS_OBJECT_ARRAY_H

#include <cstdint>

#include "host_state.h"

namespace kzr::host {

struct HostObject;

constexpr int32_t kObjectElementType = 4;

void AddArrayClass(HostState& state);

// Returns a new array with one lock for the caller; nil for another element type, an upper
// bound below -1 or above the largest array, or when no host is active or memory is short.
HostObject* NewObjectArray(int32_t elementType, int32_t upperBound);

bool IsObjectArray(const HostObject* object);
// True for a live array; reports anything else but nil as a misuse of `caller`.
bool CheckObjectArray(HostObject* object, const char* caller);
// Elements of an array; -1 for anything that is not one.
int32_t ArrayCount(HostObject* array);
// The element at `index`, borrowed (no lock added); nil out of range.
HostObject* ArrayElementAt(HostObject* array, int32_t index);

// What the array procedures do; misuse is reported under `caller`. Insert and set lock the new
// element (set unlocks the old one); get returns the element with a new lock the caller owns.
void InsertArrayElement(HostObject* array, int32_t index, HostObject* element, const char* caller);
HostObject* GetArrayElement(HostObject* array, int32_t index, const char* caller);
void SetArrayElement(HostObject* array, HostObject* element, int32_t index, const char* caller);

// The address word 7 holds on hosts from 2017.0: a page that faults when read.
uint32_t ArrayDecoyAddress();

}  // namespace kzr::host

#endif
