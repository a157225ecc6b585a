// The snapshot model's lookups: planes and class chains by name, an entry's place per plane and
// its showings there.
#include <snapshot/registry_model.h>

#include <algorithm>

namespace kzr::snapshot {

// Looking up an unknown name adds it, so a query with a misspelt plane grows the model. New planes
// go at the end, which keeps the indexes handed out before valid.
PlaneIndex RegistryModel::PlaneNamed(const std::string& plane) {
  const auto found = std::find(planes.begin(), planes.end(), plane);
  if (found != planes.end()) return static_cast<PlaneIndex>(found - planes.begin());
  planes.push_back(plane);
  return static_cast<PlaneIndex>(planes.size() - 1);
}

ClassChainIndex RegistryModel::InternClassChain(std::vector<std::string> chainMostDerivedFirst) {
  std::string key;
  // The NUL after each name keeps the borders between names in the key: {"AB", "C"} and {"A",
  // "BC"} would otherwise share one index.
  for (const std::string& name : chainMostDerivedFirst) key.append(name).push_back('\0');
  // The size is taken before the chain is appended, so it is the index the chain gets below; for a
  // known key it is ignored and the stored index returned.
  const auto [slot, added] = chainIndex_.try_emplace(std::move(key), static_cast<ClassChainIndex>(classChains.size()));
  if (added) classChains.push_back(std::move(chainMostDerivedFirst));
  return slot->second;
}

// Adds an empty place where the entry has none. The reference may dangle once another place is
// added to the same entry.
PlanePlace& RegistryModel::PlaceOf(EntryIndex entry, PlaneIndex plane) {
  std::vector<PlanePlace>& places = entries[entry].places;
  for (PlanePlace& place : places) {
    if (place.plane == plane) return place;
  }
  places.push_back(PlanePlace{plane});
  return places.back();
}

const PlanePlace* RegistryModel::FindPlace(EntryIndex entry, PlaneIndex plane) const {
  for (const PlanePlace& place : entries[entry].places) {
    if (place.plane == plane) return &place;
  }
  return nullptr;
}

// The result is an index into the place's showings; an entry with no place in the plane skips the
// loop and gives nothing.
std::optional<uint32_t> RegistryModel::ShowingBelow(EntryIndex entry, PlaneIndex plane, EntryIndex parent, uint32_t parentShowing) const {
  const PlanePlace* place = FindPlace(entry, plane);
  for (uint32_t i = 0; place && i < place->showings.size(); ++i) {
    if (place->showings[i].parent == parent && place->showings[i].parentShowing == parentShowing) return i;
  }
  return std::nullopt;
}

const std::string& RegistryModel::NameInPlane(EntryIndex entry, PlaneIndex plane) const {
  const PlanePlace* place = FindPlace(entry, plane);
  return place && place->hasName ? place->name : entries[entry].name;
}

}  // namespace kzr::snapshot
