// The dates of an XML property list, read from their text ("2039-05-01T12:00:00Z") with 64-bit
// arithmetic, for every year: libplist steps them through a 32-bit time, which turns a date after
// 2038 into one in 1932.
#ifndef KZR_SNAPSHOT_XML_DATES_H
#define KZR_SNAPSHOT_XML_DATES_H

#include <snapshot/property_value.h>

#include <optional>
#include <string_view>
#include <vector>

namespace kzr::snapshot {

// Seconds since 2001-01-01 00:00:00 GMT of an ISO 8601 date in GMT, "[-]YYYY-MM-DDThh:mm:ss[.f]Z"
// (a year of any number of digits); nothing where the text is not one.
std::optional<double> XmlDateSeconds(std::string_view text);

// The texts of the document's <date> elements, in document order, read as above.
std::vector<std::optional<double>> XmlDates(std::string_view xml);

// Sets the dates of `value` (in the order of the document it was read from: members and elements
// in order) to `dates`, one after another, where a date's text was read.
void SetDates(PropertyValue& value, const std::vector<std::optional<double>>& dates);

}  // namespace kzr::snapshot

#endif
