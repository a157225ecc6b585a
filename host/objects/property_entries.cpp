// "REALSetPropValueString", "REALSetPropValueInteger" and "REALSetPropValueInt": setting a
// property of an object by name. A String property locks the new string and unlocks the old.
// Each returns 1 when the property was set, 0 otherwise. While host code asks for them, every call
// that no armed fault fails is recorded in the active host as it came, nil values and refused
// calls included.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "calls/member_call.h"
#include "entries/entry_tables.h"
#include "misuse.h"
#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::host {
namespace {

// The property of that name and shape on a live object's class, or null.
const RegisteredProperty* TypedProperty(HostObject* object, const char* name, ValueShape shape, const char* caller) {
  if (RefusedNil(object, caller, "an object") || !CheckLiveObject(object, caller) ||
      RefusedNil(name, caller, "a property name")) {
    return nullptr;
  }
  const HostClass* hostClass = ClassOf(object);
  if (!hostClass->registration) return nullptr;
  const RegisteredProperty* property = FindProperty(hostClass->registration->properties, name);
  return property != nullptr && ShapeOfType(property->type, false) == shape ? property : nullptr;
}

// Notes the call in the active host's setter calls while they are recorded.
// `text` is the String setter's value (null for nil and for the Integer setters).
void Record(const char* entry, HostObject* object, const char* name, HostString* text, int32_t integer) {
  HostState* state = ActiveHostState();
  if (state == nullptr || !state->recordingSetterCalls) return;
  const HostClass* hostClass = ClassOf(object);
  SetterCall call{entry, hostClass != nullptr ? hostClass->name : "", name != nullptr ? name : "", std::nullopt, integer};
  if (text != nullptr) {
    call.text = StringBytes(text);
    call.textEncoding = StringEncoding(text);
  }
  state->setterCalls.push_back(std::move(call));
}

uint32_t Store(const char* caller, HostObject* object, const char* name, ValueShape shape, const Value& value) {
  const RegisteredProperty* property = TypedProperty(object, name, shape, caller);
  if (property == nullptr) return 0;
  try {
    SetPropertyValue(*property, object, value);
    return 1;
  } catch (const std::exception& error) {
    ReportHostMisuse(caller, object, error.what());
    return 0;
  }
}

// Locks the new string and unlocks the old one.
uint32_t SetPropValueStringEntry(HostObject* object, const char* name, HostString* value) {
  if (EnterCall("REALSetPropValueString", object)) return 0;
  Record("REALSetPropValueString", object, name, value, 0);
  if (value != nullptr && !IsLiveString(value)) {
    ReportHostMisuse("REALSetPropValueString", value, "is not a live host string");
    return 0;
  }
  return Store("REALSetPropValueString", object, name, ValueShape::kString, Value::String(StringRef::Share(value)));
}

uint32_t SetPropValueIntegerEntry(HostObject* object, const char* name, int32_t value) {
  if (EnterCall("REALSetPropValueInteger", object)) return 0;
  Record("REALSetPropValueInteger", object, name, nullptr, value);
  return Store("REALSetPropValueInteger", object, name, ValueShape::kInteger, Value::Integer(value));
}

uint32_t SetPropValueIntEntry(HostObject* object, const char* name, int32_t value) {
  if (EnterCall("REALSetPropValueInt", object)) return 0;
  Record("REALSetPropValueInt", object, name, nullptr, value);
  return Store("REALSetPropValueInt", object, name, ValueShape::kInteger, Value::Integer(value));
}

}  // namespace

const EntryPoint kPropertyEntryPoints[] = {
    {"REALSetPropValueString", reinterpret_cast<void*>(&SetPropValueStringEntry)},
    {"REALSetPropValueInteger", reinterpret_cast<void*>(&SetPropValueIntegerEntry)},
    {"REALSetPropValueInt", reinterpret_cast<void*>(&SetPropValueIntEntry)},
};
const size_t kPropertyEntryPointCount = sizeof kPropertyEntryPoints / sizeof kPropertyEntryPoints[0];

}  // namespace kzr::host
