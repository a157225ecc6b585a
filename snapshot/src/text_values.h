// The property lines of `ioreg -l` text: `"key" = value`, where a value is
//   "text"          quoted, nothing escaped (a text may hold quotes and run over several lines)
//   123  0x7b  -5   integers (decimal, or hex as older ioreg prints them), 1.5 reals
//   Yes  No         booleans
//   <0a1b>          data in hex; <"a","b"> printable data, each text followed by a NUL byte
//                   (the text form cannot tell how many NULs end it: data_as_text.h)
//   <date 1.5>      a date, in seconds since 2001 (kzr-gen's form; ioreg prints no dates)
//   (v,v)  {"k"=v}  arrays and dictionaries, nested to any depth (up to kMaxValueDepth)
//   [v,v]           sets, members in the order shown
//   nothing         a value ioreg could not print, loaded as not known (PropertyUnknown).
// A quoted text ends at the quote that is followed by what may follow it there (the line's end
// at the top, "," or ")" in an array, "," or "]" in a set, "=" after a key, "," or "}" after a
// member), so the texts that ioreg prints for values it cannot serialise read as plain texts;
// printable data ends at the "\">" so followed, whatever quotes its texts hold.
// Data that is neither hex nor texts (edited by hand), and any value the grammar cannot read,
// load as the text shown. Text that is not UTF-8 was printed in Mac OS Roman.
// A line that ioreg clipped at its width ends in "$": its value is the text shown, "$" included.
#ifndef KZR_SNAPSHOT_TEXT_VALUES_H
#define KZR_SNAPSHOT_TEXT_VALUES_H

#include "text_lines.h"

#include <snapshot/property_value.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kzr::snapshot {

// A form met in a property line that the reader tells about (one warning a kind and file).
struct TextQuirk {
  enum Kind {
    kNotShown,    // a value shown as nothing, loaded as not known
    kEditedData,  // data edited by hand (<0*8>, <CENSORED>), loaded as the text shown
    kUnreadable,  // a value the grammar cannot read, loaded as the text shown
    kNotUtf8,     // text in the Mac's own encoding, not UTF-8
  };
  Kind kind;
  size_t line;
};

struct TextProperty {
  std::string key;
  PropertyValue value;
  bool clipped = false;    // the value (or the key) is cut short, as ioreg clipped its line
  bool cutOff = false;     // the file ends inside the value, read as if ioreg had clipped it there
  std::vector<TextQuirk> quirks;
  bool lineTaken = false;  // the last line taken is the entry's next line, to be read again
};

// The next line of the file, for a quoted text that runs past its line; false at the end.
using MoreLines = std::function<bool(TextLine&)>;

// Reads the property line that starts with `content` (its first quote) on line `line`; a
// continuation line that is the entry's next property line (after `treeLine`, its property
// prefix) or its closing "}" ends an unclosed text there, and the value is the text shown on its
// own line (`lineTaken`: that next line is to be read again). A value the grammar cannot read is
// the text shown, with a quirk noted. Where the file ends inside a text over several lines
// (`cutOff`), the value is the text shown, "$" added, as on a line that ioreg clipped. Raises
// SnapshotError "line N: ..." for what is no property line.
TextProperty ReadTextProperty(std::string_view content, size_t line, const std::string& treeLine, const MoreLines& more);

}  // namespace kzr::snapshot

#endif
