// The property lines of `ioreg -l` text: `"key" = value`, where a value is
//   "text"          quoted, nothing escaped (a text may hold quotes and run over several lines)
//   123  0x7b  -5   integers (decimal, or hex as older ioreg prints them), 1.5 reals
//   Yes  No         booleans
//   <0a1b>          data in hex; <"a","b"> printable data, each text followed by a NUL byte
//   <date 1.5>      a date, in seconds since 2001 (kzr-gen's form; ioreg prints no dates)
//   (v,v)  {"k"=v}  arrays and dictionaries, nested to any depth (up to kMaxValueDepth).
// A quoted text ends at the quote that is followed by what may follow it there (the line's end
// at the top, "," or ")" in an array, "=" after a key, "," or "}" after a member, "," or ">" in
// data), so the texts that ioreg prints for values it cannot serialise read as plain texts.
// A line that ioreg clipped at its width ends in "$": its value is the text shown, "$" included.
#ifndef KZR_SNAPSHOT_TEXT_VALUES_H
#define KZR_SNAPSHOT_TEXT_VALUES_H

#include "text_lines.h"

#include <snapshot/property_value.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kzr::snapshot {

// Raised where the file ends (or is cut off) inside a value.
class TextCutOff : public std::runtime_error {
 public:
  TextCutOff() : std::runtime_error("the file ends inside a value") {}
};

struct TextProperty {
  std::string key;
  PropertyValue value;
  bool clipped = false;  // the value (or the key) is cut short, as ioreg clipped its line
};

// The next line of the file, for a quoted text that runs past its line; false at the end.
using MoreLines = std::function<bool(TextLine&)>;

// Reads the property line that starts with `content` (its first quote) on line `line`; a
// continuation line that starts with `treeLine` (the entry's property prefix) ends an unclosed
// text there. Raises SnapshotError "line N: ..." for what is no property line, TextCutOff
// where the file ends first.
TextProperty ReadTextProperty(std::string_view content, size_t line, const std::string& treeLine, const MoreLines& more);

}  // namespace kzr::snapshot

#endif
