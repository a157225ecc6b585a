// Property values as `ioreg -l` text prints them (text_values.h reads them back), and lines
// clipped at a width as ioreg clips them.
#ifndef KZR_SNAPSHOT_TEXT_VALUE_WRITER_H
#define KZR_SNAPSHOT_TEXT_VALUE_WRITER_H

#include <snapshot/property_value.h>

#include <string>
#include <string_view>

namespace kzr::snapshot {

// Texts quoted as they are; integers in decimal; reals in the fewest digits that read back the
// same, always with a "." or an exponent; Yes and No; data as <"a","b"> where ioreg prints it as
// texts (data_as_text.h), else in hex; dates as <date seconds>; sets in brackets;
// nothing for a value the snapshot did not show.
std::string TextOfValue(const PropertyValue& value);

// `line` as it is where it has at most `width` columns (or `width` is 0), else its first
// `width` - 1 columns and "$". A column is a UTF-8 character.
std::string ClippedLine(std::string_view line, unsigned width);

}  // namespace kzr::snapshot

#endif
