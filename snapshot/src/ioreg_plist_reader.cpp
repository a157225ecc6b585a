// Reading `ioreg -a` output (entries as dictionaries nested through "IORegistryEntryChildren")
// into the snapshot model of one plane. The keys that ioreg adds describe the entry; every
// other key is one of its properties and moves into the model unchanged.
#include "snapshot_error.h"
#include "snapshot_readers.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace kzr::snapshot {

namespace {

// Keys that ioreg adds to every entry and that are no properties.
constexpr const char* kIoregKeys[] = {"IORegistryEntryName", "IOObjectClass", "IORegistryEntryID",
                                      "IORegistryEntryLocation", "IOObjectRetainCount", "IOServiceBusyState",
                                      "IOServiceBusyTime", "IOServiceState", "IORegistryEntryChildren"};

constexpr const char* kRootClass = "IORegistryEntry";

class IoregPlistReader {
 public:
  explicit IoregPlistReader(const std::string& plane) { plane_ = model_.PlaneNamed(plane); }

  RegistryModel Read(PropertyValue& document) {
    PropertyArray* roots = document.As<PropertyArray>();
    if (!roots && !document.Is<PropertyDictionary>()) throw SnapshotError("the top is neither an entry nor an array of entries");
    // Index 0 is reserved before anything is read, so a root found later among the top entries can
    // still take it. If none is found, the class and name set here remain.
    model_.entries.emplace_back();  // the registry root, until an entry of the file is the root
    model_.entries[0].classChain = model_.InternClassChain({kRootClass});
    model_.entries[0].name = "Root";
    if (!roots) {
      ReadTopEntry(document, "the top entry");
      return std::move(model_);
    }
    for (size_t i = 0; i < roots->size(); ++i) ReadTopEntry((*roots)[i], "top entry " + std::to_string(i));
    return std::move(model_);
  }

 private:
  void ReadTopEntry(PropertyValue& value, const std::string& what) {
    PropertyDictionary* dictionary = value.As<PropertyDictionary>();
    if (!dictionary) throw SnapshotError(what + " is not a dictionary");
    const PropertyValue* className = FindMember(*dictionary, "IOObjectClass");
    const bool isRoot = className && className->Is<std::string>() && *className->As<std::string>() == kRootClass;
    if (isRoot && rootTaken_) throw SnapshotError("two top entries are the registry root");
    rootTaken_ = rootTaken_ || isRoot;
    const EntryIndex entry = ReadEntry(*dictionary, what, isRoot ? std::optional<EntryIndex>(0) : std::nullopt);
    // Output that starts at some other entry still gets a single root: its top entries become
    // children of entry 0, in file order.
    if (!isRoot) model_.PlaceOf(0, plane_).children.push_back(entry);
  }

  // An entry that ioreg shows again under a further parent (same ID, name and class): its index;
  // nothing for an ID seen first. Two different entries with one ID are an error.
  std::optional<EntryIndex> SeenBefore(uint64_t id, const std::string& name, ClassChainIndex chain, const std::string& what) {
    // An ID of 0 also stands for a missing one, so such entries are never matched with each other.
    if (id == 0) return std::nullopt;
    // Records the index the entry is about to get, before it exists: with 5 entries in the model a
    // new ID maps to 5. ReadEntry must append that entry before any other is added, or the map
    // would point to the wrong one.
    const auto [slot, added] = indexOfId_.try_emplace(id, static_cast<EntryIndex>(model_.entries.size()));
    if (added) return std::nullopt;
    const ModelEntry& first = model_.entries[slot->second];
    if (first.name != name || first.classChain != chain) {
      throw SnapshotError("two entries have ID " + std::to_string(id) + ": \"" + first.name + "\" and " + what);
    }
    return slot->second;
  }

  // Reads one entry and, depth first, its children; returns its index.
  EntryIndex ReadEntry(PropertyDictionary& dictionary, const std::string& what, std::optional<EntryIndex> into) {
    const std::string name = Text(dictionary, "IORegistryEntryName", what, true);
    const std::string entryWhat = "entry \"" + name + "\"";
    const ClassChainIndex chain = model_.InternClassChain({Text(dictionary, "IOObjectClass", entryWhat, true)});
    const uint64_t id = static_cast<uint64_t>(Integer(dictionary, "IORegistryEntryID", entryWhat, 0));
    if (into && id != 0) indexOfId_.emplace(id, *into);
    else if (const auto again = SeenBefore(id, name, chain, entryWhat)) return *again;
    const EntryIndex index = into.value_or(static_cast<EntryIndex>(model_.entries.size()));
    if (!into) model_.entries.emplace_back();
    ModelEntry& entry = model_.entries[index];
    entry.name = name;
    entry.classChain = chain;
    entry.id = id;
    entry.retainCount = static_cast<uint32_t>(Integer(dictionary, "IOObjectRetainCount", entryWhat, 1));
    entry.busyState = static_cast<uint32_t>(Integer(dictionary, "IOServiceBusyState", entryWhat, 0));
    entry.status.idKnown = Find(dictionary, "IORegistryEntryID") != nullptr;
    if (Find(dictionary, "IOServiceState")) entry.status.serviceState = static_cast<uint64_t>(Integer(dictionary, "IOServiceState", entryWhat, 0));
    if (Find(dictionary, "IOServiceBusyTime")) entry.status.busyTimeNs = static_cast<uint64_t>(Integer(dictionary, "IOServiceBusyTime", entryWhat, 0));
    const std::string location = Text(dictionary, "IORegistryEntryLocation", entryWhat, false);
    if (!location.empty()) model_.PlaceOf(index, plane_).location = location;
    std::optional<PropertyValue> children;
    if (PropertyValue* listed = Find(dictionary, "IORegistryEntryChildren")) children = std::move(*listed);
    StripIoregKeys(dictionary);
    model_.entries[index].properties = PropertyValue(std::move(dictionary));
    if (children) ReadChildren(index, *children, entryWhat);
    return index;
  }

  void ReadChildren(EntryIndex parent, PropertyValue& children, const std::string& what) {
    PropertyArray* list = children.As<PropertyArray>();
    if (!list) throw SnapshotError(what + ": IORegistryEntryChildren is not an array");
    for (size_t i = 0; i < list->size(); ++i) {
      PropertyDictionary* child = (*list)[i].As<PropertyDictionary>();
      if (!child) throw SnapshotError(what + ": child " + std::to_string(i) + " is not a dictionary");
      const EntryIndex index = ReadEntry(*child, what + ": child " + std::to_string(i), std::nullopt);
      // The parent is looked up again for each child, since the recursion may have moved the
      // entries. A repeated entry is listed here by its existing index, so one entry can have
      // several parents.
      model_.PlaceOf(parent, plane_).children.push_back(index);
    }
  }

  static PropertyValue* Find(PropertyDictionary& dictionary, const char* key) {
    // A linear search, as the dictionary is a sequence of pairs; with a repeated key the first one
    // counts.
    for (auto& [name, value] : dictionary) {
      if (name == key) return &value;
    }
    return nullptr;
  }

  static std::string Text(PropertyDictionary& dictionary, const char* key, const std::string& what, bool required) {
    const PropertyValue* value = Find(dictionary, key);
    // An optional text that is missing reads as empty, but one of the wrong type raises even when
    // optional.
    if (!value && !required) return {};
    if (!value) throw SnapshotError(what + " has no " + key);
    if (!value->Is<std::string>()) throw SnapshotError(what + ": " + key + " is not a string");
    return *value->As<std::string>();
  }

  static int64_t Integer(PropertyDictionary& dictionary, const char* key, const std::string& what, int64_t fallback) {
    const PropertyValue* value = Find(dictionary, key);
    if (!value) return fallback;
    if (!value->Is<int64_t>()) throw SnapshotError(what + ": " + key + " is not an integer");
    return *value->As<int64_t>();
  }

  static void StripIoregKeys(PropertyDictionary& dictionary) {
    // Removes each occurrence of these keys, including any that this reader does not use, such as
    // IOServiceBusyTime; the remaining properties keep their order.
    std::erase_if(dictionary, [](const auto& member) {
      return std::any_of(std::begin(kIoregKeys), std::end(kIoregKeys), [&](const char* key) { return member.first == key; });
    });
  }

  RegistryModel model_;
  // Holds nonzero IDs only, each with the index of the entry first seen under it.
  std::unordered_map<uint64_t, EntryIndex> indexOfId_;
  PlaneIndex plane_ = 0;
  bool rootTaken_ = false;
};

}  // namespace

RegistryModel ReadIoregPlist(PropertyValue& document, const std::string& plane) { return IoregPlistReader(plane).Read(document); }

}  // namespace kzr::snapshot
