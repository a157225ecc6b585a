// Writing one plane of a snapshot model as `ioreg -a` output: the root's dictionary with the
// keys that ioreg adds, the entry's properties, and its children nested under
// "IORegistryEntryChildren".
#include <snapshot/snapshot_writer.h>

#include <snapshot/binary_plist_writer.h>
#include "plist_values.h"
#include "plist_xml_writer.h"

#include <algorithm>

namespace kzr::snapshot {

namespace {

// Each registry level takes two levels of values: the entry's dictionary and its child array.
constexpr unsigned kMaxPlaneDepth = kMaxValueDepth / 2 - 1;

// The entry's dictionary with its subtree; nothing when the subtree is deeper than the limit.
std::optional<PropertyValue> EntryDocument(const RegistryModel& model, EntryIndex index, PlaneIndex plane, unsigned depth) {
  if (depth > kMaxPlaneDepth) return std::nullopt;
  const ModelEntry& entry = model.entries[index];
  const PlanePlace* place = model.FindPlace(index, plane);
  PropertyDictionary members = {
      {"IORegistryEntryName", PropertyValue(model.NameInPlane(index, plane))},
      {"IOObjectClass", PropertyValue(model.ClassOf(index))},
      {"IORegistryEntryID", PropertyValue(static_cast<int64_t>(entry.id))},
      {"IOObjectRetainCount", PropertyValue(static_cast<int64_t>(entry.retainCount))},
      {"IOServiceBusyState", PropertyValue(static_cast<int64_t>(entry.busyState))}};
  if (place && !place->location.empty()) members.emplace_back("IORegistryEntryLocation", PropertyValue(place->location));
  if (entry.status.serviceState) members.emplace_back("IOServiceState", PropertyValue(static_cast<int64_t>(*entry.status.serviceState)));
  if (entry.status.busyTimeNs) members.emplace_back("IOServiceBusyTime", PropertyValue(static_cast<int64_t>(*entry.status.busyTimeNs)));
  const auto& properties = *entry.properties.As<PropertyDictionary>();
  members.insert(members.end(), properties.begin(), properties.end());
  if (place && !place->children.empty()) {
    PropertyArray children;
    for (EntryIndex child : place->children) {
      std::optional<PropertyValue> document = EntryDocument(model, child, plane, depth + 1);
      if (!document) return std::nullopt;
      children.push_back(std::move(*document));
    }
    members.emplace_back("IORegistryEntryChildren", PropertyValue(std::move(children)));
  }
  return PropertyValue(std::move(members));
}

}  // namespace

std::optional<std::string> IoregPlistBytes(const RegistryModel& model, const std::string& plane, PlistForm form) {
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  if (found == model.planes.end() || model.entries.empty()) return std::nullopt;
  const std::optional<PropertyValue> document =
      EntryDocument(model, model.root, static_cast<PlaneIndex>(found - model.planes.begin()), 0);
  if (!document) return std::nullopt;
  if (form == PlistForm::Xml) return PropertyListXml(*document);
  BinaryPlistWriter writer;
  return writer.Finish(writer.Value(*document));
}

}  // namespace kzr::snapshot
