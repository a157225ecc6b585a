// A value as host code passes it to a member or gets it back: nil, an object, a string, an
// Integer, an Int64, a Double or a Boolean. Objects and strings are held by owned references,
// so a Value keeps its own lock and copying one takes another.
#ifndef KZR_HOST_API_VALUE_H
#define KZR_HOST_API_VALUE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "api/refs.h"

namespace kzr::host {

class Value {
 public:
  enum class Kind { kNil, kObject, kString, kInteger, kInt64, kDouble, kBoolean };

  Value() = default;  // nil
  static Value Nil() { return Value(); }
  static Value Object(ObjectRef object);  // a null reference gives nil
  static Value String(StringRef string);  // a null reference gives nil
  // A new host string holding the text, UTF-8, with a zero byte after it only when the active
  // host builds its strings so (HostConfig::builtStringsEndInZero).
  static Value Text(std::string_view utf8);
  static Value Integer(int32_t value) { return Value(Held(value)); }
  static Value Int64(int64_t value) { return Value(Held(value)); }
  static Value Double(double value) { return Value(Held(value)); }
  static Value Boolean(bool value) { return Value(Held(value)); }

  Kind kind() const { return static_cast<Kind>(held_.index()); }
  bool IsNil() const { return kind() == Kind::kNil; }

  // Each throws std::bad_variant_access for a value of another kind.
  const ObjectRef& object() const { return std::get<ObjectRef>(held_); }
  const StringRef& string() const { return std::get<StringRef>(held_); }
  int32_t integer() const { return std::get<int32_t>(held_); }
  int64_t int64() const { return std::get<int64_t>(held_); }
  double real() const { return std::get<double>(held_); }
  bool boolean() const { return std::get<bool>(held_); }

  // The bytes of a string value as stored (in its own encoding).
  std::string text() const;
  // The text of a string value in UTF-8; throws std::runtime_error when it does not convert.
  std::string utf8() const;

 private:
  using Held = std::variant<std::monostate, ObjectRef, StringRef, int32_t, int64_t, double, bool>;
  explicit Value(Held held) : held_(std::move(held)) {}
  Held held_;
};

const char* KindName(Value::Kind kind);

}  // namespace kzr::host

#endif
