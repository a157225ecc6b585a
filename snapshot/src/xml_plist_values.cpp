// The neutral property tree of a whole property list: binary ones through the on-demand view,
// XML ones through libplist, after a scan that refuses what libplist would not survive or
// would accept silently (nesting beyond the limit, a document cut short), their dates read
// from their text (xml_dates.h).
#include "plist_values.h"

#include "snapshot_error.h"
#include "xml_dates.h"

#include <snapshot/libplist_value.h>
#include <snapshot/property_list.h>

#include <plist/plist.h>

#include <memory>
#include <new>

namespace kzr::snapshot {

namespace {

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistTree = std::unique_ptr<void, PlistFree>;

bool StartsWithTag(std::string_view xml, size_t at, std::string_view tag) { return xml.compare(at, tag.size(), tag) == 0; }

// Refuses XML that is cut short (no closing "</plist>") or whose arrays and dictionaries nest
// deeper than kMaxValueDepth.
void CheckXmlShape(std::string_view xml) {
  const size_t end = xml.find_last_not_of(" \t\r\n");
  if (end == std::string_view::npos || end < 7 || xml.substr(end - 7, 8) != "</plist>") {
    throw SnapshotError("truncated XML property list (no closing </plist>)");
  }
  unsigned depth = 0;
  for (size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    if (StartsWithTag(xml, at, "</array") || StartsWithTag(xml, at, "</dict")) {
      depth -= depth > 0;
    } else if (StartsWithTag(xml, at, "<array") || StartsWithTag(xml, at, "<dict")) {
      const size_t close = xml.find('>', at);
      if (close != std::string_view::npos && xml[close - 1] == '/') continue;
      if (++depth > kMaxValueDepth) throw SnapshotError("values nested more than " + std::to_string(kMaxValueDepth) + " deep");
    }
  }
}

}  // namespace

PropertyValue ParsePropertyList(std::string_view bytes) {
  if (BinaryPlist::Recognises(bytes)) {
    const BinaryPlist plist(bytes);
    return BinaryPlistValue(plist, plist.Top());
  }
  if (bytes.find("<plist") == std::string_view::npos) throw SnapshotError("not a property list");
  CheckXmlShape(bytes);
  plist_t root = nullptr;
  plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
  if (!root) throw SnapshotError("not a property list (malformed XML)");
  const PlistTree tree(root);
  PropertyValue value = LibplistValue(root);
  SetDates(value, XmlDates(bytes));
  return value;
}

std::optional<std::string> ReadPropertyList(std::string_view bytes, PropertyValue& value) {
  try {
    value = ParsePropertyList(bytes);
    return std::nullopt;
  } catch (const SnapshotError& error) {
    return std::string(error.what());
  } catch (const std::bad_alloc&) {
    return std::string("out of memory while reading the property list");
  }
}

}  // namespace kzr::snapshot
