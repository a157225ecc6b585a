// The neutral in-memory model of a registry snapshot: entries with their ID, class chain,
// default name, busy state, retain count and properties, and their place in each plane (name,
// location, ordered children). Readers fill it, checks validate it, the installer consumes it.
#ifndef KZR_SNAPSHOT_REGISTRY_MODEL_H
#define KZR_SNAPSHOT_REGISTRY_MODEL_H

#include <snapshot/property_value.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kzr::snapshot {

using EntryIndex = uint32_t;
using PlaneIndex = uint16_t;
using ClassChainIndex = uint32_t;

// The entry's place in one plane. A plane name or location is kept only where it differs from
// the default (the entry's default name, no location).
struct PlanePlace {
  PlaneIndex plane = 0;
  bool hasName = false;
  std::string name;
  std::string location;
  std::vector<EntryIndex> children;  // in registry order
};

struct ModelEntry {
  uint64_t id = 0;                  // 0 until the snapshot gives one or the model assigns one
  ClassChainIndex classChain = 0;   // into RegistryModel::classChains
  std::string name;                 // the default name
  uint32_t busyState = 0;
  uint32_t retainCount = 1;
  PropertyValue properties;         // always a dictionary
  std::vector<PlanePlace> places;   // at most one per plane
};

struct RegistryModel {
  std::vector<ModelEntry> entries;
  EntryIndex root = 0;
  std::vector<std::string> planes;
  std::vector<std::vector<std::string>> classChains;  // most derived class first

  // The plane's index, registering the plane on first use.
  PlaneIndex PlaneNamed(const std::string& plane);
  // The index of an equal chain, adding it on first use.
  ClassChainIndex InternClassChain(std::vector<std::string> chainMostDerivedFirst);
  // The entry's place in `plane`, made empty on first use.
  PlanePlace& PlaceOf(EntryIndex entry, PlaneIndex plane);
  // The entry's place in `plane`, or null.
  const PlanePlace* FindPlace(EntryIndex entry, PlaneIndex plane) const;
  // The entry's name in `plane` (its default name where the plane gives none).
  const std::string& NameInPlane(EntryIndex entry, PlaneIndex plane) const;
  const std::string& ClassOf(EntryIndex entry) const { return classChains[entries[entry].classChain].front(); }

 private:
  std::unordered_map<std::string, ClassChainIndex> chainIndex_;
};

}  // namespace kzr::snapshot

#endif
