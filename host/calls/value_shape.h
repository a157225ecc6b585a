// How a value of a declared type travels between host and plug-in: how many words it takes as
// an argument and which register holds it as a result.
#ifndef KZR_HOST_CALLS_VALUE_SHAPE_H
#define KZR_HOST_CALLS_VALUE_SHAPE_H

#include <cstddef>
#include <optional>
#include <string_view>

#include "calls/declaration.h"
#include "calls/word_call.h"

namespace kzr::host {

enum class ValueShape {
  kNone,     // no value (a member without a result)
  kInteger,  // Integer, Int32, UInt32, Int16, UInt16, Int8, UInt8, Color, Ptr: one word
  kBoolean,  // one word, read from its low byte
  kInt64,    // Int64, UInt64: two words, edx:eax
  kDouble,   // two words, st(0)
  kSingle,   // one word, st(0)
  kString,   // a host string reference
  kObject,   // any class, array, Variant or Dictionary: a host object reference
};

ValueShape ShapeOfType(std::string_view typeName, bool isArray);
ValueShape ShapeOfResult(const std::optional<TypeName>& result);

size_t ArgumentWords(ValueShape shape);
ResultRegister RegisterOf(ValueShape shape);

}  // namespace kzr::host

#endif
