// Writing the neutral property tree as an XML property list.
#ifndef KZR_SNAPSHOT_PLIST_XML_WRITER_H
#define KZR_SNAPSHOT_PLIST_XML_WRITER_H

#include <snapshot/property_value.h>

#include <string>

namespace kzr::snapshot {

std::string PropertyListXml(const PropertyValue& value);

}  // namespace kzr::snapshot

#endif
