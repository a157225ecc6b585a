// Writing a snapshot model as an explorer's save: a keyed archive of one "RexDataStore" that
// lists "RexRegistryEntry" objects with their names, locations, children and parents per plane
// and their properties as an embedded XML property list.
#include <snapshot/snapshot_writer.h>

#include <snapshot/keyed_archive_writer.h>
#include "plist_xml_writer.h"

#include <algorithm>
#include <unordered_map>

namespace kzr::snapshot {

namespace {

using Uid = KeyedArchiveWriter::Uid;
// Serialises a RegistryModel into the bytes of a keyed archive. The constructor turns the child
// lists around into a parent table, because the save needs links in both directions. Write then
// reserves a UID for each entry, builds the entry objects, which refer to one another through
// those UIDs, and finishes with the data store as the root object. The helpers add strings, arrays
// and dictionaries to one shared archive as they go, so a writer is good for a single save.
const std::vector<std::string> kEntryClass = {"RexRegistryEntry", "NSObject"};
const std::vector<std::string> kStoreClass = {"RexDataStore", "NSObject"};

class IoregSaveWriter {
 public:
  // Child indices are used unchecked and must lie below entries.size(). If entry 0 has child 3 in
  // plane 1, parents_[3] gains the pair (1, 0); each parent list ends up in rising order of parent
  // index.
  explicit IoregSaveWriter(const RegistryModel& model) : model_(model), parents_(model.entries.size()) {
    for (EntryIndex i = 0; i < model.entries.size(); ++i) {
      for (const PlanePlace& place : model.entries[i].places) {
        for (EntryIndex child : place.children) parents_[child].emplace_back(place.plane, i);
      }
    }
  }

  std::string Write() {
    std::vector<Uid> entryUids;
    // Entries refer to their children and their parents, so no building order could have every
    // target ready. Reserving all UIDs first lets each object name entries that are placed later.
    for (size_t i = 0; i < model_.entries.size(); ++i) entryUids.push_back(archive_.Reserve());
    for (EntryIndex i = 0; i < model_.entries.size(); ++i) archive_.Place(entryUids[i], EntryObject(i, entryUids));
    std::vector<Uid> planes;
    for (const std::string& plane : model_.planes) planes.push_back(archive_.String(plane));
    BinaryPlistWriter& plist = archive_.Plist();
    const Uid store = archive_.Archive(archive_.Object(kStoreClass, {
        {"dataStoreVersion", plist.Integer(1)},
        {"hostName", archive_.Reference(archive_.String("localhost"))},
        {"archName", archive_.Reference(archive_.String("i386"))},
        {"byteOrder", plist.Integer(1)},
        {"isUpToDate", plist.Boolean(true)},
        {"registryPlanes", archive_.Reference(archive_.Array(planes, true))},
        {"registryEntries", archive_.Reference(archive_.Array(entryUids, true))}}));
    return archive_.Finish(store);
  }

 private:
  // The planes the entry is in: those where it has children or parents; every plane for the root.
  std::vector<PlaneIndex> PlanesOf(EntryIndex entry) const {
    std::vector<PlaneIndex> planes;
    auto add = [&planes](PlaneIndex plane) {
      // Keeps the first occurrence, so an entry with two parents in one plane, or a parent and
      // children there, still yields that plane once.
      if (std::find(planes.begin(), planes.end(), plane) == planes.end()) planes.push_back(plane);
    };
    // Without this the root would drop out of a plane where it has neither children nor parents.
    if (entry == model_.root) {
      for (PlaneIndex p = 0; p < model_.planes.size(); ++p) add(p);
    }
    for (const PlanePlace& place : model_.entries[entry].places) {
      // A place that holds only a name or a location does not put the entry in the plane.
      if (!place.children.empty()) add(place.plane);
    }
    for (const auto& [plane, parent] : parents_[entry]) add(plane);
    return planes;
  }

  Uid Chain(ClassChainIndex index) {
    const auto found = chains_.find(index);
    // Entries with the same class chain share one archived array, built when the first of them is
    // written.
    if (found != chains_.end()) return found->second;
    std::vector<Uid> names;
    for (const std::string& name : model_.classChains[index]) names.push_back(archive_.String(name));
    return chains_[index] = archive_.Array(names, false);
  }

  Uid PlaneTexts(EntryIndex entry, const std::vector<PlaneIndex>& planes, bool names) {
    std::vector<std::pair<Uid, Uid>> members;
    for (PlaneIndex plane : planes) {
      const PlanePlace* place = model_.FindPlace(entry, plane);
      if (!names && (!place || place->location.empty())) continue;
      const std::string& text = names ? model_.NameInPlane(entry, plane) : place->location;
      const Uid textUid = archive_.String(text);  // before the plane's name, in one fixed order
      members.emplace_back(archive_.String(model_.planes[plane]), textUid);
    }
    return archive_.Dictionary(members);
  }

  Uid PlaneLists(const std::vector<std::vector<Uid>>& perPlane) {
    std::vector<std::pair<Uid, Uid>> members;
    for (PlaneIndex plane = 0; plane < perPlane.size(); ++plane) {
      if (perPlane[plane].empty()) continue;
      const Uid list = archive_.Array(perPlane[plane], true);  // before the plane's name, in one fixed order
      members.emplace_back(archive_.String(model_.planes[plane]), list);
    }
    return archive_.Dictionary(members);
  }

  Uid Children(EntryIndex entry, const std::vector<Uid>& entryUids) {
    std::vector<std::vector<Uid>> perPlane(model_.planes.size());
    for (const PlanePlace& place : model_.entries[entry].places) {
      // Pushing in stored order keeps the order of siblings.
      for (EntryIndex child : place.children) perPlane[place.plane].push_back(entryUids[child]);
    }
    return PlaneLists(perPlane);
  }

  Uid Parents(EntryIndex entry, const std::vector<Uid>& entryUids) {
    std::vector<std::vector<Uid>> perPlane(model_.planes.size());
    for (const auto& [plane, parent] : parents_[entry]) perPlane[plane].push_back(entryUids[parent]);
    return PlaneLists(perPlane);
  }

  BinaryPlistWriter::Ref EntryObject(EntryIndex index, const std::vector<Uid>& entryUids) {
    const ModelEntry& entry = model_.entries[index];
    const std::vector<PlaneIndex> planes = PlanesOf(index);
    BinaryPlistWriter& plist = archive_.Plist();
    std::vector<std::pair<std::string, BinaryPlistWriter::Ref>> members = {
        {"name", archive_.Reference(archive_.String(entry.name))},
        {"inheritance", archive_.Reference(Chain(entry.classChain))},
        {"namesInPlanes", archive_.Reference(PlaneTexts(index, planes, true))},
        {"locationsInPlanes", archive_.Reference(PlaneTexts(index, planes, false))},
        {"childrenInPlanes", archive_.Reference(Children(index, entryUids))},
        {"parentsInPlanes", archive_.Reference(Parents(index, entryUids))},
        {"kernelRetainCount", plist.Integer(entry.retainCount)},
        {"busyCount", plist.Integer(entry.busyState)},
        {"entryTag", plist.Integer(static_cast<int64_t>(entry.id))},
        {"isRegistryRoot", plist.Boolean(index == model_.root)},
        {"properties", plist.Data(PropertyListXml(entry.properties))}};
    if (const std::optional<uint64_t> state = entry.status.serviceState) {
      members.emplace_back("isRegistered", plist.Boolean((*state & kServiceRegisteredState) != 0));
      members.emplace_back("isMatched", plist.Boolean((*state & kServiceMatchedState) != 0));
      members.emplace_back("isActive", plist.Boolean((*state & kServiceInactiveState) == 0));
    }
    return archive_.Object(kEntryClass, std::move(members));
  }

  const RegistryModel& model_;
  // Indexed by child; each pair holds the plane and the parent's entry index.
  std::vector<std::vector<std::pair<PlaneIndex, EntryIndex>>> parents_;
  KeyedArchiveWriter archive_;
  std::unordered_map<ClassChainIndex, Uid> chains_;
};

}  // namespace

std::string IoregSaveBytes(const RegistryModel& model) { return IoregSaveWriter(model).Write(); }

}  // namespace kzr::snapshot
