// Reading one whole property list, binary ("bplist00") or XML, into the neutral property tree,
// as the snapshot loaders read them: binary lists through the project's own bounds-checked
// reader (offsets and references of 1 to 8 bytes, sets as arrays, a UID as {"CF$UID" = n}),
// XML lists through libplist, their dates read from their text (every year, fractions of seconds).
#ifndef KZR_SNAPSHOT_PROPERTY_LIST_H
#define KZR_SNAPSHOT_PROPERTY_LIST_H

#include <snapshot/property_value.h>

#include <optional>
#include <string>
#include <string_view>

namespace kzr::snapshot {

// Fills `value` with the list's top value; returns what is wrong with the list (and leaves
// `value` as it was), or nothing.
std::optional<std::string> ReadPropertyList(std::string_view bytes, PropertyValue& value);

}  // namespace kzr::snapshot

#endif
