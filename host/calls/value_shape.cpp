// The host language's type names and the shapes they travel in.
#include "calls/value_shape.h"

namespace kzr::host {
namespace {

// Maps a declared type name to the shape its value travels in, and that shape to its argument size
// and result register. ShapeOfType searches a small table of scalar names and treats whatever it
// does not find as an object reference. Callers take the shape first and then ask ArgumentWords
// and RegisterOf, whose answers must agree with how arguments are written and results read.
struct NamedShape {
  std::string_view type;
  ValueShape shape;
};

// The most common first.
constexpr NamedShape kScalarTypes[] = {
    {"String", ValueShape::kString},   {"Integer", ValueShape::kInteger}, {"Boolean", ValueShape::kBoolean},
    {"Double", ValueShape::kDouble},   {"Int32", ValueShape::kInteger},   {"UInt32", ValueShape::kInteger},
    {"Int16", ValueShape::kInteger},   {"UInt16", ValueShape::kInteger},  {"Int8", ValueShape::kInteger},
    {"UInt8", ValueShape::kInteger},   {"Color", ValueShape::kInteger},   {"Ptr", ValueShape::kInteger},
    {"Int64", ValueShape::kInt64},     {"UInt64", ValueShape::kInt64},    {"Single", ValueShape::kSingle},
};

// Worked out from the table, so adding a longer scalar name moves the limit by itself. It is now
// 7, from "Integer" and "Boolean".
constexpr size_t LongestScalarName() {
  size_t longest = 0;
  for (const NamedShape& named : kScalarTypes) longest = named.type.size() > longest ? named.type.size() : longest;
  return longest;
}

}  // namespace

// Any longer name (a class: "Dictionary", "IORegistryNodeKZR") is an object without a search.
ValueShape ShapeOfType(std::string_view typeName, bool isArray) {
  // "Variant" has 7 letters, so it is still searched for and becomes an object only after no entry
  // matches.
  if (isArray || typeName.size() > LongestScalarName()) return ValueShape::kObject;
  for (const NamedShape& named : kScalarTypes) {
    if (SameName(typeName, named.type)) return named.shape;
  }
  return ValueShape::kObject;
}

ValueShape ShapeOfResult(const std::optional<TypeName>& result) {
  return result ? ShapeOfType(result->name, result->isArray) : ValueShape::kNone;
}

// Also sets how many bytes a property slot takes, at 4 per word.
size_t ArgumentWords(ValueShape shape) {
  switch (shape) {
    case ValueShape::kNone: return 0;
    case ValueShape::kInt64:
    case ValueShape::kDouble: return 2;
    default: return 1;
  }
}

ResultRegister RegisterOf(ValueShape shape) {
  switch (shape) {
    case ValueShape::kNone: return ResultRegister::kNone;
    case ValueShape::kInt64: return ResultRegister::kEdxEax;
    case ValueShape::kDouble: return ResultRegister::kSt0Double;
    // A Single takes one word as an argument, like an Integer, yet returns in st(0), so the two
    // functions must treat it differently.
    case ValueShape::kSingle: return ResultRegister::kSt0Single;
    default: return ResultRegister::kEax;
  }
}

}  // namespace kzr::host
