// When ioreg prints data as text: `<"a","b">` for a run of texts, each byte printable (0x20 to
// 0x7E) or a symbol of the Mac's encoding (0x80 to 0xFE), the texts apart by one NUL byte each,
// the last followed by any number of NULs (none too), at least two bytes in all and at most one
// symbol for every four printable bytes; everything else in hex. The text form therefore
// cannot tell how many NULs follow the last text.
#ifndef KZR_SNAPSHOT_DATA_AS_TEXT_H
#define KZR_SNAPSHOT_DATA_AS_TEXT_H

#include <snapshot/property_value.h>

#include <string_view>

namespace kzr::snapshot {

// Whether ioreg prints `bytes` as texts.
bool IsShownAsTexts(std::string_view bytes);

// What the text form shows of `bytes`: the bytes without the NULs after the last text where
// ioreg prints them as texts, else all of them. Two values that ioreg prints alike give the
// same bytes here.
std::string_view ShownBytes(std::string_view bytes);

// Cuts every data value in `value` (at any depth) to ShownBytes, so that a value read from text
// and the same value of another form compare equal where the text form cannot tell them apart.
void CutToTextPrecision(PropertyValue& value);

}  // namespace kzr::snapshot

#endif
