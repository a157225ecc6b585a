// When ioreg prints data as text: `<"a","b">` for one or more texts of printable bytes (0x20 to
// 0x7E) or symbols of the Mac's encoding (0x80 to 0xFE), each text ended by one NUL but the last,
// which may go without; at least two bytes in all, and at least four normal characters (the NULs
// that end texts among them) for every symbol. A NUL at the start or two NULs in a row make it
// hex, as real dumps show (`<70720000>` in hex, `<"1.0">` as text). The text form therefore cannot
// tell whether one NUL follows the last text.
#ifndef KZR_SNAPSHOT_DATA_AS_TEXT_H
#define KZR_SNAPSHOT_DATA_AS_TEXT_H

#include <snapshot/property_value.h>

#include <string_view>

namespace kzr::snapshot {

// Whether ioreg prints `bytes` as texts.
bool IsShownAsTexts(std::string_view bytes);

// What the text form shows of `bytes`: the bytes without the NUL after the last text where
// ioreg prints them as texts, else all of them. Two values that ioreg prints alike give the
// same bytes here.
std::string_view ShownBytes(std::string_view bytes);

// Cuts every data value in `value` (at any depth) to ShownBytes, so that a value read from text
// and the same value of another form compare equal where the text form cannot tell them apart.
void CutToTextPrecision(PropertyValue& value);

}  // namespace kzr::snapshot

#endif
