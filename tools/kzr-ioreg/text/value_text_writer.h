// Host values as text, in ioreg's style: "text" for a String, decimal numbers, Yes and No for
// Booleans, data as <hex> (or as <"text","text"> when it is a run of printable NUL-terminated
// strings, as ioreg shows such data), (a,b) for arrays and {"k"=v,"k2"=v2} for Dictionaries.
// What ioreg never shows: nil as nil, [Date YYYY-MM-DD hh:mm:ss], [FolderItem /path] and
// [ClassName] for a sibling wrapper.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_VALUE_TEXT_WRITER_H
#define KZR_TOOLS_KZR_IOREG_TEXT_VALUE_TEXT_WRITER_H

#include <ostream>
#include <string>

#include "reader/received_value.h"

namespace kzr::ioreg {

// The value on one line, nested values inline.
std::string ValueText(const ReceivedValue& value);

// A scalar's own text, without the marks around it: a String's text, a number, Yes or No, a
// Date's "YYYY-MM-DD hh:mm:ss", data as ValueText shows it between < and >, a FolderItem's path,
// a wrapper's class name; "" for an array or Dictionary.
std::string ScalarText(const ReceivedValue& value);

// A Dictionary's pairs sorted by key, `prefix"key" = value` a line. Anything else: `prefix` and
// its text on one line.
void WritePropertyLines(const ReceivedValue& properties, const std::string& prefix, std::ostream& out);
// The pairs as ioreg shows an entry's properties: `prefix{`, the lines indented by two more
// spaces, `prefix}`.
void WritePropertyBlock(const ReceivedValue& properties, const std::string& prefix, std::ostream& out);

}  // namespace kzr::ioreg

#endif
