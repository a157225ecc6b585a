// A streaming JSON writer: values go to the stream as they are given, nothing is kept but one
// flag per open object or array. Strings are escaped for JSON: quotes, backslashes and control
// characters as escapes, well-formed UTF-8 passed through, and each byte that is not part of a
// well-formed UTF-8 sequence as U+FFFD.
#ifndef KZR_TOOLS_KZR_IOREG_JSON_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_WRITER_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kzr::ioreg {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The key of the next member of the open object.
  void Key(std::string_view key);

  void String(std::string_view text);
  void Text(const std::optional<std::string>& text);  // null when there is none
  void Integer(int64_t value);
  // A finite number in the shortest form that reads back as the same double.
  void Real(double value);
  void Boolean(bool value);
  void Null();
  // A value written as JSON already (by another writer), placed as it is.
  void Raw(std::string_view json);

 private:
  void BeforeValue();
  void AfterScalar();  // a value at the top ends with a newline, as a closed top container does
  void Open(char bracket);
  void Close(char bracket);

  std::ostream& out_;
  std::vector<bool> hasMembers_;  // per open object or array
  bool afterKey_ = false;
};

// `text` as a JSON string literal, quotes included.
std::string JsonStringLiteral(std::string_view text);

}  // namespace kzr::ioreg

#endif
