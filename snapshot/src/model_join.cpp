// Joining the models of several files of one machine into one, by entry ID.
#include "model_join.h"

#include <algorithm>
#include <unordered_map>

namespace kzr::snapshot {

namespace {

// Where the entries of a part go in the whole: their index there, and whether they are new.
struct EntryMapping {
  std::vector<EntryIndex> target;
  std::vector<bool> fresh;
};

EntryMapping MapEntries(RegistryModel& whole, const RegistryModel& part) {
  std::unordered_map<uint64_t, EntryIndex> byId;
  for (EntryIndex i = 0; i < whole.entries.size(); ++i) {
    if (whole.entries[i].id != 0) byId.emplace(whole.entries[i].id, i);
  }
  EntryMapping mapping{std::vector<EntryIndex>(part.entries.size()), std::vector<bool>(part.entries.size())};
  for (EntryIndex i = 0; i < part.entries.size(); ++i) {
    const auto found = part.entries[i].id != 0 ? byId.find(part.entries[i].id) : byId.end();
    if (i == part.root) {
      mapping.target[i] = whole.root;
    } else if (found != byId.end()) {
      mapping.target[i] = found->second;
    } else {
      mapping.target[i] = static_cast<EntryIndex>(whole.entries.size());
      mapping.fresh[i] = true;
      whole.entries.emplace_back();
    }
  }
  return mapping;
}

bool AreOwnProperties(const ShownProperties& shown, const ModelEntry& entry) {
  return shown.properties == entry.properties && shown.shownValues == entry.shownValues;
}

// Where the entry keeps properties of an earlier file: each showing of the part keeps what it
// showed (the part's own properties, copied), unless that is what the entry keeps.
void KeepShownProperties(const ModelEntry& entry, ModelEntry& source) {
  for (PlanePlace& place : source.places) {
    for (Showing& showing : place.showings) {
      if (showing.cutOff) continue;
      if (!showing.properties) showing.properties = ShownProperties{source.properties, source.shownValues};
      if (AreOwnProperties(*showing.properties, entry)) showing.properties.reset();
    }
  }
}

// Where the entry takes the properties of a later file, the showings it has so far keep the
// none they showed.
void KeepNoProperties(ModelEntry& entry) {
  for (PlanePlace& place : entry.places) {
    for (Showing& showing : place.showings) {
      if (!showing.cutOff && !showing.properties) showing.properties.emplace();
    }
  }
}

// Moves what describes `source` into `entry`; returns true when the names differ, so that the
// part's planes must name the entry themselves.
bool MergeDescription(RegistryModel& whole, ModelEntry& entry, const RegistryModel& part, ModelEntry& source, bool fresh) {
  const std::vector<std::string>& chain = part.classChains[source.classChain];
  if (fresh || whole.classChains[entry.classChain].size() < chain.size()) entry.classChain = whole.InternClassChain(chain);
  if (entry.properties.As<PropertyDictionary>()->empty()) {
    if (!source.properties.As<PropertyDictionary>()->empty()) KeepNoProperties(entry);
    entry.properties = std::move(source.properties);
    entry.shownValues = std::move(source.shownValues);
  } else {
    KeepShownProperties(entry, source);
  }
  if (!fresh) return entry.name != source.name;
  entry.id = source.id;
  entry.name = source.name;
  entry.busyState = source.busyState;
  entry.retainCount = source.retainCount;
  entry.status = source.status;
  return false;
}

// Moves the entry's places in the part's planes into the entry it becomes; a renamed entry
// takes its name from this part in each of the part's planes.
void MovePlaces(RegistryModel& whole, EntryIndex into, ModelEntry& source, bool renamed, const EntryMapping& mapping,
                const std::vector<PlaneIndex>& planeOf) {
  for (PlaneIndex plane = 0; plane < planeOf.size(); ++plane) {
    const auto found = std::find_if(source.places.begin(), source.places.end(),
                                    [plane](const PlanePlace& place) { return place.plane == plane; });
    PlanePlace* place = found == source.places.end() ? nullptr : &*found;
    if (!place && !renamed) continue;
    PlanePlace& merged = whole.PlaceOf(into, planeOf[plane]);
    merged.hasName = renamed || (place && place->hasName);
    merged.name = place && place->hasName ? std::move(place->name) : renamed ? source.name : std::string();
    if (!place) continue;
    merged.location = std::move(place->location);
    for (Showing& showing : place->showings) showing.parent = mapping.target[showing.parent];
    merged.showings = std::move(place->showings);
    for (EntryIndex child : place->children) merged.children.push_back(mapping.target[child]);
  }
}

}  // namespace

bool PlaneHasEntries(const RegistryModel& model, const std::string& plane) {
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  if (found == model.planes.end()) return false;
  const auto index = static_cast<PlaneIndex>(found - model.planes.begin());
  return std::any_of(model.entries.begin(), model.entries.end(), [index](const ModelEntry& entry) {
    return std::any_of(entry.places.begin(), entry.places.end(), [index](const PlanePlace& place) { return place.plane == index; });
  });
}

void JoinModel(RegistryModel& whole, RegistryModel&& part) {
  if (whole.entries.empty()) {
    whole = std::move(part);
    return;
  }
  std::vector<PlaneIndex> planeOf;
  for (const std::string& plane : part.planes) planeOf.push_back(whole.PlaneNamed(plane));
  const EntryMapping mapping = MapEntries(whole, part);
  for (EntryIndex i = 0; i < part.entries.size(); ++i) {
    ModelEntry& source = part.entries[i];
    const EntryIndex into = mapping.target[i];
    const bool renamed = MergeDescription(whole, whole.entries[into], part, source, mapping.fresh[i]);
    MovePlaces(whole, into, source, renamed, mapping, planeOf);
  }
}

void AssignMissingIds(RegistryModel& model) {
  uint64_t highest = 0;
  for (const ModelEntry& entry : model.entries) highest = std::max(highest, entry.id);
  for (ModelEntry& entry : model.entries) {
    if (entry.id == 0) entry.id = ++highest;
  }
}

}  // namespace kzr::snapshot
