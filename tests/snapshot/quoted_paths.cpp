// Finding the registry paths that a snapshot's property values quote, and the entries they name.
#include "quoted_paths.h"

#include "platform/iokit_path_form.h"

#include <map>

namespace kzr::snapshot_test {

namespace {

using snapshot::EntryIndex;
using snapshot::PlaneIndex;
using snapshot::PropertyValue;

void CollectQuoted(const snapshot::RegistryModel& model, const PropertyValue& value, std::map<std::string, PlaneIndex>& found) {
  if (const auto* text = value.As<std::string>()) {
    for (PlaneIndex plane = 0; plane < model.planes.size(); ++plane) {
      if (text->rfind(model.planes[plane] + ":/", 0) == 0) found.emplace(*text, plane);
    }
  } else if (const auto* array = value.As<snapshot::PropertyArray>()) {
    for (const PropertyValue& element : *array) CollectQuoted(model, element, found);
  } else if (const auto* dictionary = value.As<snapshot::PropertyDictionary>()) {
    for (const auto& member : *dictionary) CollectQuoted(model, member.second, found);
  }
}

// The components after "Plane:/", split at "/"; none for the plane's "/" itself.
std::vector<std::string> ComponentsOf(const snapshot::RegistryModel& model, const QuotedPath& quoted) {
  std::vector<std::string> components;
  const std::string rest = quoted.path.substr(model.planes[quoted.plane].size() + 2);
  for (size_t start = 0; !rest.empty() && start <= rest.size();) {
    const size_t end = std::min(rest.find('/', start), rest.size());
    components.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// What the walk up from an entry looks at: each entry's parents in the plane.
struct PlaneRoutes {
  const snapshot::RegistryModel& model;
  PlaneIndex plane;
  std::vector<std::vector<EntryIndex>> parents;
};

PlaneRoutes RoutesIn(const snapshot::RegistryModel& model, PlaneIndex plane) {
  PlaneRoutes routes{model, plane, std::vector<std::vector<EntryIndex>>(model.entries.size())};
  for (EntryIndex entry = 0; entry < model.entries.size(); ++entry) {
    if (const snapshot::PlanePlace* place = model.FindPlace(entry, plane)) {
      for (EntryIndex child : place->children) routes.parents[child].push_back(entry);
    }
  }
  return routes;
}

// Whether `entry` is in the plane (it has a place or a parent there) with components[last] as its
// own component and the components before it on a route up through its parents.
bool CarriesRoute(const PlaneRoutes& routes, EntryIndex entry, const std::vector<std::string>& components, size_t last) {
  const snapshot::PlanePlace* place = routes.model.FindPlace(entry, routes.plane);
  if (!place && routes.parents[entry].empty()) return false;
  const std::string location = place ? place->location : "";
  if (iokit::testing::PathComponent(routes.model.NameInPlane(entry, routes.plane), location) != components[last]) return false;
  if (last == 0) return true;
  for (EntryIndex parent : routes.parents[entry]) {
    if (CarriesRoute(routes, parent, components, last - 1)) return true;
  }
  return false;
}

}  // namespace

std::vector<QuotedPath> QuotedPaths(const snapshot::RegistryModel& model) {
  std::map<std::string, PlaneIndex> found;
  for (const snapshot::ModelEntry& entry : model.entries) CollectQuoted(model, entry.properties, found);
  std::vector<QuotedPath> quoted;
  for (const auto& [path, plane] : found) quoted.push_back(QuotedPath{plane, path});
  return quoted;
}

std::vector<EntryIndex> EntriesNamedBy(const snapshot::RegistryModel& model, const QuotedPath& quoted) {
  const std::vector<std::string> components = ComponentsOf(model, quoted);
  std::vector<EntryIndex> named;
  if (components.empty()) return named;
  const PlaneRoutes routes = RoutesIn(model, quoted.plane);
  for (EntryIndex entry = 0; entry < model.entries.size(); ++entry) {
    if (CarriesRoute(routes, entry, components, components.size() - 1)) named.push_back(entry);
  }
  return named;
}

}  // namespace kzr::snapshot_test
