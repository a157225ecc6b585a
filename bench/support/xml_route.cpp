// Serialising to XML and parsing back with libplist.
#include "support/xml_route.h"

#include <plist/plist.h>
#include <snapshot/snapshot_writer.h>

namespace kzr::bench {

// Keeps one libplist tree and measures round trips through XML on it. The constructor gets the
// tree by parsing the model's XML and leaves it null on failure, so check valid() before calling
// SerialiseAndParse.
XmlRoute::XmlRoute(const snapshot::RegistryModel& model, const std::string& plane) {
  const std::optional<std::string> xml = snapshot::IoregPlistBytes(model, plane, snapshot::PlistForm::Xml);
  plist_t tree = nullptr;
  if (xml) plist_from_xml(xml->data(), static_cast<uint32_t>(xml->size()), &tree);
  tree_ = tree;
}

XmlRoute::~XmlRoute() { plist_free(static_cast<plist_t>(tree_)); }

size_t XmlRoute::SerialiseAndParse() const {
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(static_cast<plist_t>(tree_), &xml, &length);
  plist_t parsed = nullptr;
  if (xml != nullptr) plist_from_xml(xml, length, &parsed);
  // libplist allocated this buffer, so libplist has to free it.
  plist_to_xml_free(xml);
  const size_t bytes = parsed != nullptr ? length : 0;
  plist_free(parsed);
  return bytes;
}

}  // namespace kzr::bench
