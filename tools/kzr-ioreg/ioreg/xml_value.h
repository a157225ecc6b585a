// Core Foundation values as an XML property list writes them, as `ioreg -a` archives them: one
// element a line, indented by tabs, dictionaries with their keys sorted, data in base64 lines of
// 76 characters, texts with "&", "<" and ">" escaped. What a property list cannot hold is left
// out (a null, a type of no property list; with a dictionary member, its key too); a set is
// written as an array of its members.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_XML_VALUE_H
#define KZR_TOOLS_KZR_IOREG_IOREG_XML_VALUE_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kzr::ioreg {

// What comes before the top value and after it.
extern const char kXmlPlistHead[];
extern const char kXmlPlistTail[];

// Whether `value` (borrowed) has an XML form.
bool HasXmlForm(CFTypeRef value);
// Appends `value` as an element at `depth` tabs, with its line end; nothing when it has no form.
void AppendXmlValue(std::string& out, CFTypeRef value, unsigned depth);
// Appends one line: <key>, <string> or <integer> with its text.
void AppendXmlKey(std::string& out, std::string_view key, unsigned depth);
void AppendXmlString(std::string& out, std::string_view text, unsigned depth);
void AppendXmlInteger(std::string& out, int64_t integer, unsigned depth);
// Appends a line of `depth` tabs and `tag` ("<dict>", "</array>", ...).
void AppendXmlTag(std::string& out, const char* tag, unsigned depth);

// The UTF-8 text of a CF string; false when it does not convert.
bool Utf8Text(CFStringRef text, std::string& utf8);

}  // namespace kzr::ioreg

#endif
