// The object table: a vector of recorded objects with an index by device and inode, the layout
// of the FSRef's contents, and the list of volumes met.
#include "object_table.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace kzr::fm {
namespace {

// Keeps a process-wide record of objects by device and inode, and translates between table
// indexes, FSRefs, node IDs and volume numbers. NoteObject gives an object its index, MakeRef
// packs index and identity into an FSRef, and ObjectOfRef checks them against the record before
// CurrentObject walks the path again. Entries are not removed, so indexes and volume numbers given
// out earlier keep their meaning.
constexpr uint32_t kRefMagic = 0x52465A4B;  // "KZFR" in memory

// The first 24 of the FSRef's 80 bytes; the rest stay zero.
struct RefContents {
  uint32_t magic;
  uint32_t index;
  uint64_t device;
  uint64_t inode;
};
static_assert(sizeof(RefContents) <= sizeof(FSRef), "an FSRef holds its contents");

struct Table {
  std::vector<WalkedObject> objects;
  std::map<std::pair<uint64_t, uint64_t>, uint32_t> byIdentity;
  std::vector<std::string> volumes;
};

// Made on first use and never destroyed, so that calls made during exit still find it.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

}  // namespace

uint32_t NoteObject(const WalkedObject& object) {
  Table& table = TheTable();
  // The size before the push is the position a new object will take; for a known identity
  // try_emplace keeps the old index.
  auto [slot, isNew] =
      table.byIdentity.try_emplace({object.device, object.inode}, static_cast<uint32_t>(table.objects.size()));
  if (isNew) {
    table.objects.push_back(object);
  } else {
    // A renamed object, or one met through another hard link, keeps its index and is looked up by
    // its latest path from now on.
    table.objects[slot->second] = object;
  }
  return slot->second;
}

bool CurrentObject(uint32_t index, WalkedObject* object) {
  const Table& table = TheTable();
  if (index >= table.objects.size()) return false;
  const WalkedObject& recorded = table.objects[index];
  WalkedObject now;
  // Another object may now sit at the recorded path, so finding something there isn't enough: its
  // device and inode must match too.
  if (!WalkPath(recorded.path, &now) || now.device != recorded.device || now.inode != recorded.inode) return false;
  *object = std::move(now);
  return true;
}

void MakeRef(uint32_t index, const WalkedObject& object, FSRef* ref) {
  RefContents contents{kRefMagic, index, object.device, object.inode};
  std::memset(ref, 0, sizeof *ref);
  std::memcpy(ref->hidden, &contents, sizeof contents);
}

bool ObjectOfRef(const FSRef* ref, uint32_t* index, WalkedObject* object, OSErr* result) {
  RefContents contents;
  std::memcpy(&contents, ref->hidden, sizeof contents);
  const Table& table = TheTable();
  // The index is checked against the table's size before it is used; an all-zero FSRef already
  // fails on the magic.
  if (contents.magic != kRefMagic || contents.index >= table.objects.size() ||
      table.objects[contents.index].device != contents.device ||
      table.objects[contents.index].inode != contents.inode) {
    *result = nsvErr;
    return false;
  }
  *index = contents.index;
  // The FSRef is genuine at this point, so failure means the object has gone or moved; `index` is
  // set even then.
  if (!CurrentObject(contents.index, object)) {
    *result = fnfErr;
    return false;
  }
  return true;
}

UInt32 NodeIDOf(uint32_t index, const WalkedObject& object) {
  // Index 0 gives node ID 16 and index 5 gives 21, while all volume roots share 2.
  return object.volumeRoot ? static_cast<UInt32>(fsRtDirID) : kFirstObjectNodeID + index;
}

bool IndexOfNodeID(UInt32 nodeID, uint32_t* index) {
  // The lower bound is tested first because the unsigned subtraction would wrap for smaller IDs.
  if (nodeID < kFirstObjectNodeID || nodeID - kFirstObjectNodeID >= TheTable().objects.size()) return false;
  *index = nodeID - kFirstObjectNodeID;
  return !TheTable().objects[*index].volumeRoot;
}

FSVolumeRefNum VolumeNumber(const std::string& volumePath) {
  std::vector<std::string>& volumes = TheTable().volumes;
  size_t position = 0;
  while (position < volumes.size() && volumes[position] != volumePath) ++position;
  if (position == volumes.size()) volumes.push_back(volumePath);
  // Position 0 becomes -1 and position 1 becomes -2; VolumePath applies the same formula to get
  // back.
  return static_cast<FSVolumeRefNum>(-1 - static_cast<int>(position));
}

bool VolumePath(FSVolumeRefNum number, std::string* volumePath) {
  const std::vector<std::string>& volumes = TheTable().volumes;
  int position = -1 - number;
  if (number >= 0 || position >= static_cast<int>(volumes.size())) return false;
  *volumePath = volumes[static_cast<size_t>(position)];
  return true;
}

}  // namespace kzr::fm
