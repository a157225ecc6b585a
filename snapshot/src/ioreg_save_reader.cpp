// Reading an explorer's save (a keyed archive of "RexDataStore" and "RexRegistryEntry"
// objects) into the snapshot model. Child lists are read per plane; the parent lists are the
// same links seen from the other end and are not needed.
#include "plist_values.h"
#include "snapshot_error.h"
#include "snapshot_readers.h"

#include <algorithm>
#include <limits>

namespace kzr::snapshot {

namespace {

// Turns the object graph of a keyed archive into a RegistryModel, using an entry's position in
// registryEntries as its index in the model. Read first registers the listed planes, then maps the
// UID of each listed entry to its index, and only then reads the entries one by one. That order
// lets a child list name an entry that comes later in the list. The UID map and the model are
// shared by these steps, and a broken structure ends the read with a SnapshotError.
constexpr EntryIndex kNotAnEntry = std::numeric_limits<EntryIndex>::max();

// The members of one archived entry that the model needs.
struct EntryMembers {
  std::optional<ObjectRef> name, inheritance, namesInPlanes, locationsInPlanes, childrenInPlanes;
  std::optional<ObjectRef> kernelRetainCount, busyCount, properties, entryTag, isRegistryRoot;
  std::optional<ObjectRef> isRegistered, isMatched, isActive;
};

class IoregSaveReader {
 public:
  explicit IoregSaveReader(const KeyedArchive& archive) : archive_(archive), plist_(archive.Plist()) {}

  RegistryModel Read() {
    const BinaryObject store = archive_.Value(archive_.TopValue("root"));
    if (store.type != BinaryType::Dictionary) throw SnapshotError("the archive's root is not a data store");
    ReadPlanes(store);
    const BinaryObject entries = ListEntries(store);
    bool rootSeen = false;
    for (uint64_t i = 0; i < entries.count; ++i) {
      ReadEntry(static_cast<EntryIndex>(i), archive_.Value(plist_.Element(entries, i)), rootSeen);
    }
    // ReadEntry refuses a second root, so with this check the finished model has exactly one.
    if (!rootSeen) throw SnapshotError("no entry is the registry root");
    // A data member is not moved implicitly on return, hence the explicit move. It leaves model_
    // spent, so a reader serves one Read.
    return std::move(model_);
  }

 private:
  void ReadPlanes(const BinaryObject& store) {
    const auto planes = archive_.Member(store, "registryPlanes");
    if (!planes) return;
    const BinaryObject list = archive_.ArrayElements(*planes, "registryPlanes");
    for (uint64_t i = 0; i < list.count; ++i) {
      const auto plane = archive_.Text(plist_.Element(list, i), "a plane name");
      // Done before the entries are read, so a listed plane reaches the model even if no entry
      // uses it.
      if (plane && !plane->empty()) model_.PlaneNamed(*plane);
    }
  }

  // Maps every listed entry's UID to its index in the model.
  BinaryObject ListEntries(const BinaryObject& store) {
    const auto listed = archive_.Member(store, "registryEntries");
    if (!listed) throw SnapshotError("the data store has no registryEntries");
    const BinaryObject entries = archive_.ArrayElements(*listed, "registryEntries");
    // There is one slot per archive object, found by UID. Slots that still hold kNotAnEntry after
    // the loop belong to objects that registryEntries does not list.
    entryOfUid_.assign(static_cast<size_t>(archive_.ObjectCount()), kNotAnEntry);
    for (uint64_t i = 0; i < entries.count; ++i) {
      EntryIndex& slot = entryOfUid_[static_cast<size_t>(archive_.UidAt(plist_.Element(entries, i)))];
      // A second index would overwrite the first and leave a model entry that no child list could
      // reach.
      if (slot != kNotAnEntry) throw SnapshotError("registryEntries lists one entry twice");
      slot = static_cast<EntryIndex>(i);
    }
    // Sized once, before any entry is read: ReadEntry holds a reference into this vector while it
    // fills the rest of the model, and growing the vector then would invalidate it.
    model_.entries.resize(static_cast<size_t>(entries.count));
    return entries;
  }

  EntryMembers MembersOf(const BinaryObject& object) const {
    EntryMembers members;
    archive_.ForEachMember(object, [&members](std::string_view key, ObjectRef value) {
      if (key == "name") members.name = value;
      else if (key == "inheritance") members.inheritance = value;
      else if (key == "namesInPlanes") members.namesInPlanes = value;
      else if (key == "locationsInPlanes") members.locationsInPlanes = value;
      else if (key == "childrenInPlanes") members.childrenInPlanes = value;
      else if (key == "kernelRetainCount") members.kernelRetainCount = value;
      else if (key == "busyCount") members.busyCount = value;
      else if (key == "properties") members.properties = value;
      else if (key == "entryTag") members.entryTag = value;
      else if (key == "isRegistryRoot") members.isRegistryRoot = value;
      else if (key == "isRegistered") members.isRegistered = value;
      else if (key == "isMatched") members.isMatched = value;
      else if (key == "isActive") members.isActive = value;
    });
    return members;
  }

  void ReadEntry(EntryIndex index, const BinaryObject& object, bool& rootSeen) {
    if (object.type != BinaryType::Dictionary) throw SnapshotError("registry entry " + std::to_string(index) + " is not an entry object");
    const EntryMembers members = MembersOf(object);
    ModelEntry& entry = model_.entries[index];
    if (!members.name) throw SnapshotError("registry entry " + std::to_string(index) + " has no name");
    entry.name = archive_.Text(*members.name, "the name of entry " + std::to_string(index)).value_or("");
    const std::string what = "entry \"" + entry.name + "\"";
    if (!members.entryTag) throw SnapshotError(what + " has no entryTag");
    entry.id = static_cast<uint64_t>(Integer(*members.entryTag, what + ": entryTag"));
    entry.classChain = ReadClassChain(members.inheritance, what);
    entry.retainCount = members.kernelRetainCount ? static_cast<uint32_t>(Integer(*members.kernelRetainCount, what + ": kernelRetainCount")) : 1;
    entry.busyState = members.busyCount ? static_cast<uint32_t>(Integer(*members.busyCount, what + ": busyCount")) : 0;
    ReadServiceState(members, entry, what);
    if (members.properties) entry.properties = ReadProperties(*members.properties, what);
    if (members.namesInPlanes) ReadPlaneTexts(index, *members.namesInPlanes, what + ": namesInPlanes", true);
    if (members.locationsInPlanes) ReadPlaneTexts(index, *members.locationsInPlanes, what + ": locationsInPlanes", false);
    if (members.childrenInPlanes) ReadChildren(index, *members.childrenInPlanes, what);
    if (members.isRegistryRoot && Boolean(*members.isRegistryRoot, what + ": isRegistryRoot")) {
      if (rootSeen) throw SnapshotError("two entries are the registry root");
      rootSeen = true;
      model_.root = index;
    }
  }

  // The states of an entry of an IOService class (the explorer records them for every entry).
  void ReadServiceState(const EntryMembers& members, ModelEntry& entry, const std::string& what) const {
    const std::vector<std::string>& chain = model_.classChains[entry.classChain];
    if (std::find(chain.begin(), chain.end(), "IOService") == chain.end()) return;
    if (!members.isRegistered && !members.isMatched && !members.isActive) return;
    uint64_t state = 0;
    if (members.isRegistered && Boolean(*members.isRegistered, what + ": isRegistered")) state |= kServiceRegisteredState;
    if (members.isMatched && Boolean(*members.isMatched, what + ": isMatched")) state |= kServiceMatchedState;
    if (members.isActive && !Boolean(*members.isActive, what + ": isActive")) state |= kServiceInactiveState;
    entry.status.serviceState = state;
  }

  // Takes the number from the object the member refers to directly, without archive_.Value, which
  // matches the writer: it stores numbers and booleans in place and not through a UID reference.
  int64_t Integer(ObjectRef ref, const std::string& what) const {
    const BinaryObject object = plist_.Object(ref);
    if (object.type != BinaryType::Integer) throw SnapshotError(what + " is not an integer");
    return plist_.IntegerValue(object);
  }

  bool Boolean(ObjectRef ref, const std::string& what) const {
    const BinaryObject object = plist_.Object(ref);
    if (object.type != BinaryType::Boolean) throw SnapshotError(what + " is not a boolean");
    return object.boolean;
  }

  ClassChainIndex ReadClassChain(const std::optional<ObjectRef>& inheritance, const std::string& what) {
    if (!inheritance) throw SnapshotError(what + " has no inheritance");
    const BinaryObject list = archive_.ArrayElements(*inheritance, what + ": inheritance");
    std::vector<std::string> chain;
    chain.reserve(static_cast<size_t>(list.count));
    for (uint64_t i = 0; i < list.count; ++i) {
      const auto name = archive_.Text(plist_.Element(list, i), what + ": a class name");
      if (!name || name->empty()) throw SnapshotError(what + ": inheritance holds an empty class name");
      chain.push_back(*name);
    }
    if (chain.empty()) throw SnapshotError(what + " has an empty inheritance");
    // The order of the class names is kept, and the entry holds just the index returned here.
    return model_.InternClassChain(std::move(chain));
  }

  PropertyValue ReadProperties(ObjectRef ref, const std::string& what) const {
    const std::string_view bytes = archive_.Data(ref, what + ": properties");
    // Empty data never reaches the parser; the entry gets a default PropertyValue.
    if (bytes.empty()) return PropertyValue();
    PropertyValue properties;
    try {
      properties = ParsePropertyList(bytes);
    } catch (const SnapshotError& error) {
      // The parser sees only the bytes, so the error is thrown again with the entry's name in
      // front.
      throw SnapshotError(what + ": properties: " + error.what());
    }
    if (!properties.Is<PropertyDictionary>()) throw SnapshotError(what + ": properties are not a dictionary");
    return properties;
  }

  // Names (or locations) per plane; kept where they differ from the default.
  void ReadPlaneTexts(EntryIndex index, ObjectRef ref, const std::string& what, bool names) {
    // Keys and objects run in parallel: element i of one belongs to element i of the other.
    const ArchivedDictionary planes = archive_.Dictionary(ref, what);
    for (uint64_t i = 0; i < planes.keys.count; ++i) {
      const auto plane = archive_.Text(plist_.Element(planes.keys, i), what + ": a plane name");
      const auto text = archive_.Text(plist_.Element(planes.objects, i), what + ": a value");
      // Skipping leaves the default text in force. ReadChildren throws on an empty plane name
      // instead, since dropping a child list would change the tree.
      if (!plane || plane->empty() || !text) continue;
      // Both branches yield a temporary string, whose life the reference extends to the end of the
      // iteration. For an entry named "disk0", the text "disk0" stores nothing, while "disk@0"
      // sets hasName and the name for that plane. For locations the default is the empty text.
      const std::string& fallback = names ? model_.entries[index].name : std::string();
      if (*text == fallback) continue;
      PlanePlace& place = model_.PlaceOf(index, model_.PlaneNamed(*plane));
      if (names) {
        place.hasName = true;
        place.name = *text;
      } else {
        place.location = *text;
      }
    }
  }

  void ReadChildren(EntryIndex index, ObjectRef ref, const std::string& what) {
    const ArchivedDictionary planes = archive_.Dictionary(ref, what + ": childrenInPlanes");
    for (uint64_t i = 0; i < planes.keys.count; ++i) {
      const auto plane = archive_.Text(plist_.Element(planes.keys, i), what + ": a plane name");
      if (!plane || plane->empty()) throw SnapshotError(what + ": childrenInPlanes has an empty plane name");
      const std::string list = what + ": the child list of plane " + *plane;
      const BinaryObject children = archive_.ArrayElements(plist_.Element(planes.objects, i), list);
      // This reference is used through the loop below, which therefore must not add planes or
      // places to the model.
      std::vector<EntryIndex>& into = model_.PlaceOf(index, model_.PlaneNamed(*plane)).children;
      into.reserve(static_cast<size_t>(children.count));
      for (uint64_t c = 0; c < children.count; ++c) {
        // If registryEntries lists the UIDs 7, 12 and 9, a child with UID 9 gets index 2, even
        // while entry 0 is being read.
        const EntryIndex child = entryOfUid_[static_cast<size_t>(archive_.UidAt(plist_.Element(children, c)))];
        if (child == kNotAnEntry) throw SnapshotError(list + " names an object that is no registry entry");
        into.push_back(child);
      }
    }
  }

  // Both references are borrowed, so the archive must outlive the reader.
  const KeyedArchive& archive_;
  const BinaryPlist& plist_;
  RegistryModel model_;
  std::vector<EntryIndex> entryOfUid_;
};

}  // namespace

RegistryModel ReadIoregSave(const KeyedArchive& archive) { return IoregSaveReader(archive).Read(); }

}  // namespace kzr::snapshot
