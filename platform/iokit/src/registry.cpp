// The registry's entries, planes and links.
#include "registry.h"

#include <algorithm>
#include <cstring>

namespace kzr::iokit {
namespace {

constexpr uint64_t kFirstEntryId = 0x100000100ULL;
const char* const kStandardPlanes[] = {"IOService", "IODeviceTree", "IOPower", "IOUSB", "IOFireWire", "IOAudio"};

}  // namespace

Registry::Registry() {
  Reset();
}

void Registry::Reset() {
  // Must come before the entries are cleared: Entry holds a plain pointer and has no destructor
  // that would release the dictionary.
  ReleaseProperties();
  entries_.clear();
  ids_.Clear();
  planes_.clear();
  classes.Clear();
  strings.Clear();
  ++generation_;
  // Planes are interned strings, so they can be registered again only after the pool is cleared.
  // The root must be the first entry added, because kRootEntry is position 0.
  for (const char* plane : kStandardPlanes) RegisterPlane(plane);
  AddEntry("IORegistryEntry", "Root", 0);
}

uint32_t Registry::AddEntry(std::string_view className, std::string_view name, uint64_t id) {
  // Assigned IDs follow the highest one recorded: after a caller gives 0x200000000, the next
  // assigned ID is 0x200000001.
  if (id == 0) id = ids_.NextFree(kFirstEntryId);
  uint32_t position = static_cast<uint32_t>(entries_.size());
  Entry& entry = entries_.emplace_back();
  entry.id = id;
  entry.className = strings.Intern(className);
  entry.name = name;
  // The index stores only the position and reads the ID back through FindEntry's callback, so an
  // entry's ID must not change after this.
  ids_.Add(id, position);
  return position;
}

Entry* Registry::EntryAt(uint32_t position) {
  return position < entries_.size() ? &entries_[position] : nullptr;
}

const Entry* Registry::EntryAt(uint32_t position) const {
  return position < entries_.size() ? &entries_[position] : nullptr;
}

Entry* Registry::EntryOf(uint32_t position, uint32_t generation) {
  return generation == generation_ ? EntryAt(position) : nullptr;
}

uint32_t Registry::FindEntry(uint64_t id) {
  return ids_.Find(id, [this](uint32_t position) { return entries_[position].id; });
}

StringId Registry::RegisterPlane(std::string_view plane) {
  StringId id = strings.Intern(plane);
  if (std::find(planes_.begin(), planes_.end(), id) == planes_.end()) planes_.push_back(id);
  return id;
}

StringId Registry::KnownPlane(const char* plane, size_t maximumLength) const {
  if (!plane) return kNoString;
  // Find is used instead of Intern so that looking up an unknown name does not register it, and
  // strnlen bounds the read when the name has no terminating zero.
  StringId id = strings.Find(std::string_view(plane, strnlen(plane, maximumLength)));
  if (id == kEmptyString) return kNoString;
  return std::find(planes_.begin(), planes_.end(), id) == planes_.end() ? kNoString : id;
}

PlaneLinks& Registry::LinksFor(uint32_t entry, StringId plane) {
  std::vector<PlaneLinks>& planes = entries_[entry].planes;
  for (PlaneLinks& links : planes) {
    if (links.plane == plane) return links;
  }
  // Adding a plane can move the entry's other PlaneLinks, so references returned earlier for the
  // same entry may no longer be valid.
  PlaneLinks& links = planes.emplace_back();
  links.plane = plane;
  return links;
}

const PlaneLinks* Registry::FindLinks(uint32_t entry, StringId plane) const {
  for (const PlaneLinks& links : entries_[entry].planes) {
    if (links.plane == plane) return &links;
  }
  return nullptr;
}

bool Registry::Attach(uint32_t parent, uint32_t child, StringId plane) {
  // The root never gets a parent, so walks up the first parents can end there. Longer loops are
  // not refused here; ChainToRoot stops them by its length limit.
  if (parent == child || child == kRootEntry) return false;
  PlaneLinks& childLinks = LinksFor(child, plane);
  if (std::find(childLinks.parents.begin(), childLinks.parents.end(), parent) != childLinks.parents.end()) {
    return false;
  }
  // Both sides are written together, which is why checking the child's parents is enough to detect
  // a duplicate. Order matters: paths follow the first parent attached.
  childLinks.parents.push_back(parent);
  LinksFor(parent, plane).children.push_back(child);
  return true;
}

const std::string& Registry::NameInPlane(uint32_t entry, StringId plane) const {
  const PlaneLinks* links = plane == kNoString ? nullptr : FindLinks(entry, plane);
  return links && links->name != kNoString ? strings.Text(links->name) : entries_[entry].name;
}

void Registry::ReleaseProperties() {
  for (Entry& entry : entries_) {
    if (entry.properties) CFRelease(entry.properties);
    entry.properties = nullptr;
  }
}

Registry& TheRegistry() {
  // Never destroyed: handles and property values may outlive the other libraries' statics at exit.
  static Registry* registry = new Registry();
  return *registry;
}

}  // namespace kzr::iokit
