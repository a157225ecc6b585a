// Values of host code.
#include "api/value.h"

#include <stdexcept>

#include "host_state.h"
#include "strings/host_string.h"
#include "strings/string_text.h"
#include "strings/text_conversion.h"

namespace kzr::host {

Value Value::Object(ObjectRef object) { return object ? Value(Held(std::move(object))) : Value(); }

Value Value::String(StringRef string) { return string ? Value(Held(std::move(string))) : Value(); }

Value Value::Text(std::string_view utf8) {
  // The new string arrives with a lock that the reference takes over.
  return String(StringRef::Adopt(NewString(utf8.data(), static_cast<int32_t>(utf8.size()), kEncodingUTF8,
                                                 BuiltStringsEndInZero())));
}

std::string Value::text() const { return StringBytes(string().get()); }

std::string Value::utf8() const {
  const HostString* held = string().get();
  StringText text;
  std::string converted;
  // The order matters: the string must be live before its text is read, and read before it is
  // converted. A failure at any step gives the same exception.
  if (!IsLiveString(held) || !ReadStringText(held, &text) ||
      !ConvertText(text, held->encoding, kEncodingUTF8, &converted)) {
    throw std::runtime_error("the string's text does not convert to UTF-8");
  }
  return converted;
}

const char* KindName(Value::Kind kind) {
  // The order must match Kind and the alternatives of Held, because kind() is the variant's index:
  // a Double has index 5, and entry 5 is "Double".
  static const char* const kNames[] = {"nil", "object", "string", "Integer", "Int64", "Double", "Boolean"};
  return kNames[static_cast<int>(kind)];
}

}  // namespace kzr::host
