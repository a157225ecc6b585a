// Calling registered members as host code does: arguments converted to words by their declared
// types, the instance first for class members, the result read by the declared result type.
// An object or string result carries one lock that the returned Value now owns.
#ifndef KZR_HOST_CALLS_MEMBER_CALL_H
#define KZR_HOST_CALLS_MEMBER_CALL_H

#include <vector>

#include "api/value.h"
#include "calls/value_shape.h"
#include "registration/registered_tables.h"

namespace kzr::host {

// Throws std::invalid_argument when the arguments do not match the declaration.
Value CallMethodFunction(const RegisteredMethod& method, HostObject* instance, const std::vector<Value>& arguments);

// Calls the getter with (instance, parameter), or reads the instance word at the parameter.
Value GetPropertyValue(const RegisteredProperty& property, HostObject* instance);
// Calls the setter with (instance, parameter, value), or writes the instance word (locking a new
// object or string, unlocking the old one). Throws std::invalid_argument for a read-only property.
void SetPropertyValue(const RegisteredProperty& property, HostObject* instance, const Value& value);

// The words of `value` passed as a parameter of that shape; throws std::invalid_argument.
void AppendArgumentWords(const Value& value, ValueShape shape, CallWords* words);

}  // namespace kzr::host

#endif
