// Values of host code.
#include "api/value.h"

#include "strings/host_string.h"

namespace kzr::host {

Value Value::Object(ObjectRef object) { return object ? Value(Held(std::move(object))) : Value(); }

Value Value::String(StringRef string) { return string ? Value(Held(std::move(string))) : Value(); }

Value Value::Text(std::string_view utf8) {
  return String(StringRef::Adopt(NewString(utf8.data(), static_cast<int32_t>(utf8.size()), kEncodingUTF8)));
}

std::string Value::text() const { return StringBytes(string().get()); }

const char* KindName(Value::Kind kind) {
  static const char* const kNames[] = {"nil", "object", "string", "Integer", "Int64", "Double", "Boolean"};
  return kNames[static_cast<int>(kind)];
}

}  // namespace kzr::host
