// The neutral property tree of a node that libplist has read: integers keep their 64-bit
// pattern, dates have libplist's whole microseconds, text is made valid UTF-8 (U+FFFD for each
// bad sequence) and a UID becomes the dictionary {"CF$UID" = n}.
#ifndef KZR_SNAPSHOT_LIBPLIST_VALUE_H
#define KZR_SNAPSHOT_LIBPLIST_VALUE_H

#include <snapshot/property_value.h>

#include <plist/plist.h>

namespace kzr::snapshot {

// Raises std::runtime_error ("unsupported value type in a property list") for a node of no value
// type.
PropertyValue LibplistValue(plist_t node);

}  // namespace kzr::snapshot

#endif
