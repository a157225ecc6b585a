// The in-memory registry: entries with their class, default name, per-plane names, locations
// and links, busy state, kernel retain count and properties; the registered planes and the
// declared classes. One process-wide instance, reached through TheRegistry().
#ifndef KZR_IOKIT_REGISTRY_H
#define KZR_IOKIT_REGISTRY_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "class_table.h"
#include "entry_id_index.h"
#include "string_pool.h"

namespace kzr::iokit {

constexpr uint32_t kNoEntry = UINT32_MAX;
constexpr uint32_t kRootEntry = 0;

// What an entry has in one plane. `name` is kNoString when the entry uses its default name
// there; `location` is kEmptyString when it has none.
struct PlaneLinks {
  StringId plane;
  StringId name = kNoString;
  StringId location = kEmptyString;
  std::vector<uint32_t> parents;
  std::vector<uint32_t> children;
};

// The default name is kept as text: names are mostly distinct, so interning them would cost more
// than it saves.
struct Entry {
  uint64_t id;
  StringId className;
  std::string name;
  uint32_t busyState = 0;
  uint32_t retainCount = 1;
  CFMutableDictionaryRef properties = nullptr;  // owned by the registry; null while empty
  std::vector<PlaneLinks> planes;
};

class Registry {
 public:
  Registry();

  // Drops every entry but a new root and every plane but the standard ones, releasing the
  // property dictionaries; starts a new generation.
  void Reset();
  uint32_t Generation() const { return generation_; }

  uint32_t AddEntry(std::string_view className, std::string_view name, uint64_t id);
  Entry* EntryAt(uint32_t position);
  const Entry* EntryAt(uint32_t position) const;
  // The entry at `position` if `generation` is the current one, else null.
  Entry* EntryOf(uint32_t position, uint32_t generation);
  size_t EntryCount() const { return entries_.size(); }
  uint32_t FindEntry(uint64_t id);

  StringId RegisterPlane(std::string_view plane);
  // The plane of that name if it is registered; kNoString for null, empty or unknown names.
  // Reads at most `maximumLength` bytes of `plane`.
  StringId KnownPlane(const char* plane, size_t maximumLength) const;
  const std::vector<StringId>& Planes() const { return planes_; }

  // The entry's links in the plane, made when missing.
  PlaneLinks& LinksFor(uint32_t entry, StringId plane);
  const PlaneLinks* FindLinks(uint32_t entry, StringId plane) const;
  // Links `child` under `parent`; false when the link exists, is a loop on itself or names the root as child.
  bool Attach(uint32_t parent, uint32_t child, StringId plane);
  // The entry's name in the plane, else its default name.
  const std::string& NameInPlane(uint32_t entry, StringId plane) const;

  StringPool strings;
  ClassTable classes;

 private:
  void ReleaseProperties();

  uint32_t generation_ = 0;
  std::vector<Entry> entries_;
  std::vector<StringId> planes_;
  EntryIdIndex ids_;
};

Registry& TheRegistry();

}  // namespace kzr::iokit

#endif
