// FSGetCatalogInfo: the node ID, the name, the FSSpec and the parent's FSRef of an object, each
// worked out before any output is written (an output may be the FSRef passed in). A call that
// fails fills every output with the poison.
#include <standin/poison.h>

#include <cstring>

#include "call_book.h"
#include "misuse_book.h"
#include "names.h"
#include "object_table.h"

namespace kzr::fm {
namespace {

struct CatalogAnswers {
  FSCatalogInfo info;
  HFSUniStr255 name;
  FSSpec fsSpecAnswer;
  FSRef parent;
};

// The FSRef of the directory holding `object` (for a mount point, the one holding the directory
// it is mounted on); all zero for "/".
OSErr ParentRef(const WalkedObject& object, FSRef* ref) {
  std::memset(ref, 0, sizeof *ref);
  if (object.path == "/") return noErr;
  WalkedObject parent;
  if (!WalkPath(ParentPath(object.path), &parent)) return fnfErr;
  MakeRef(NoteObject(parent), parent, ref);
  return noErr;
}

OSErr MakeSpec(uint32_t index, const WalkedObject& object, FSSpec* location) {
  std::memset(location, 0, sizeof *location);
  location->vRefNum = VolumeNumber(object.volumePath);
  location->parID = fsRtParID;
  if (!object.volumeRoot) {
    WalkedObject parent;
    if (!WalkPath(ParentPath(object.path), &parent)) return fnfErr;
    location->parID = static_cast<SInt32>(NodeIDOf(NoteObject(parent), parent));
  }
  SpecName(LastComponent(object.path), NodeIDOf(index, object), location->name);
  return noErr;
}

// Works out what the outputs ask for; the first failure ends it.
OSErr Answer(uint32_t index, const WalkedObject& object, bool wantName, bool wantSpec, bool wantParent,
             CatalogAnswers* answers) {
  answers->info.nodeID = NodeIDOf(index, object);
  OSErr result = noErr;
  if (wantName) result = UnicodeName(LastComponent(object.path), &answers->name);
  if (result == noErr && wantSpec) result = MakeSpec(index, object, &answers->fsSpecAnswer);
  if (result == noErr && wantParent) result = ParentRef(object, &answers->parent);
  return result;
}

template <typename Record>
void WriteIfAsked(Record* output, const Record& answer) {
  if (output != nullptr) std::memcpy(output, &answer, sizeof answer);
}

OSErr CatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo, HFSUniStr255* outName,
                  FSSpec* fsSpec, FSRef* parentRef) {
  if (EnterCall(Call::kFSGetCatalogInfo)) return ioErr;
  if (ref == nullptr || (whichInfo & ~static_cast<FSCatalogInfoBitmap>(kFSCatInfoNodeID)) != 0 ||
      (whichInfo != 0 && catalogInfo == nullptr)) {
    return paramErr;
  }
  if (RefusedPoison(ref, "FSGetCatalogInfo")) return nsvErr;
  uint32_t index = 0;
  WalkedObject object;
  OSErr result = noErr;
  if (!ObjectOfRef(ref, &index, &object, &result)) return result;
  CatalogAnswers answers{};
  result = Answer(index, object, outName != nullptr, fsSpec != nullptr, parentRef != nullptr, &answers);
  if (result != noErr) return result;
  if (whichInfo & kFSCatInfoNodeID) catalogInfo->nodeID = answers.info.nodeID;
  WriteIfAsked(outName, answers.name);
  WriteIfAsked(fsSpec, answers.fsSpecAnswer);
  WriteIfAsked(parentRef, answers.parent);
  return noErr;
}

}  // namespace
}  // namespace kzr::fm

extern "C" {

OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef) {
  const OSErr result = kzr::fm::CatalogInfo(ref, whichInfo, catalogInfo, outName, fsSpec, parentRef);
  const bool failed = result != noErr;
  kzr::standin::PoisonWhenFailed(failed, catalogInfo);
  kzr::standin::PoisonWhenFailed(failed, outName);
  kzr::standin::PoisonWhenFailed(failed, fsSpec);
  kzr::standin::PoisonWhenFailed(failed, parentRef);
  return result;
}

}  // extern "C"
