// The routes for an object that exists, in order: its parent's FSRef and its name, then its
// POSIX path through the host's "GetTrueFolderItem", then its FSSpec. One buffer of 4,096 bytes
// holds, one at a time, the catalog information, the name, the path and the FSSpec, so a path
// needs at most 4,096 bytes with its terminating zero.
#include <cstring>

#include "convert/folder_item_routes.h"
#include "frame/host_calls.h"

namespace {

union ItemScratch {
  FSCatalogInfo info;
  HFSUniStr255 name;
  char path[4096];
  FSSpec location;
};
static_assert(sizeof(ItemScratch) == 4096, "one buffer of 4,096 bytes");

// The parent route: true when it decided the result, which is then `*folderItem` (owned by the
// caller; nil when the host lacks the entry). A volume's root directory has no parent: its
// parent FSRef is cleared, so that the check of the parent fails.
bool ParentRoute(const FSRef& item, ItemScratch* scratch, REALobject* folderItem) {
  FSRef parent;
  if (FSGetCatalogInfo(&item, kFSCatInfoNodeID, &scratch->info, nullptr, nullptr, &parent) != noErr) return false;
  if (scratch->info.nodeID == fsRtDirID) std::memset(&parent, 0, sizeof parent);
  if (FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, &scratch->name, nullptr, nullptr) != noErr ||
      FSGetCatalogInfo(&parent, kFSCatInfoNone, nullptr, nullptr, nullptr, nullptr) != noErr) {
    return false;
  }
  *folderItem = REALFolderItemFromParentFSRef(&parent, &scratch->name);
  return true;
}

// The path route: returns a FolderItem the caller owns, or nil.
REALobject PathRoute(const FSRef& item, ItemScratch* scratch) {
  std::memset(scratch->path, 0, sizeof scratch->path);
  if (FSRefMakePath(&item, reinterpret_cast<UInt8*>(scratch->path), sizeof scratch->path) != noErr) return nullptr;
  size_t length = strnlen(scratch->path, sizeof scratch->path);
  return length < sizeof scratch->path ? TrueFolderItemOfPath(scratch->path, length) : nullptr;
}

// The FSSpec route: returns a FolderItem the caller owns, or nil.
REALobject SpecRoute(const FSRef& item, ItemScratch* scratch) {
  if (FSGetCatalogInfo(&item, kFSCatInfoNone, nullptr, nullptr, &scratch->location, nullptr) != noErr) return nullptr;
  return REALFolderItemFromFSSpec(&scratch->location);
}

}  // namespace

// Returns a FolderItem the caller owns, or nil.
REALobject FolderItemOfExistingObject(const FSRef& item) {
  ItemScratch scratch;
  REALobject folderItem = nullptr;
  if (ParentRoute(item, &scratch, &folderItem)) return folderItem;
  folderItem = PathRoute(item, &scratch);
  return folderItem != nullptr ? folderItem : SpecRoute(item, &scratch);
}
