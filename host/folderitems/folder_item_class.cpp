// FolderItems: instance data holding the path on the heap (freed by the destructor), and the
// getters of "NativePath" and "Exists", which the host calls as it calls plug-in getters.
#include "folderitems/folder_item_class.h"

#include <FileManagerStandIn.h>

#include <new>

#include "objects/host_classes.h"
#include "objects/object_books.h"
#include "strings/host_string.h"

namespace kzr::host {
namespace {

constexpr const char* kFolderItemClassName = "FolderItem";

struct FolderItemData {
  std::string* path;  // owned; null only while the constructor of the path failed
};

FolderItemData* DataOf(HostObject* item) { return reinterpret_cast<FolderItemData*>(InstanceData(item)); }

void DestroyFolderItem(HostObject* item) {
  delete DataOf(item)->path;
  DataOf(item)->path = nullptr;
}

// "NativePath": returns a new UTF-8 string of the path that the caller owns.
HostString* NativePathGetter(HostObject* item, uint32_t) {
  std::string path = FolderItemPathOf(item);
  return NewString(path.data(), static_cast<int32_t>(path.size()), kEncodingUTF8);
}

// "Exists": 1 when an object is at the path now.
uint32_t ExistsGetter(HostObject* item, uint32_t) { return fm::ObjectExists(FolderItemPathOf(item)) ? 1 : 0; }

}  // namespace

void AddFolderItemClass(HostState& state) {
  AddHostClass(state,
               {kFolderItemClassName, ClassKind::kFolderItem, sizeof(FolderItemData), nullptr, &DestroyFolderItem},
               {{"NativePath", "String", 0, reinterpret_cast<void*>(&NativePathGetter)},
                {"Exists", "Boolean", 0, reinterpret_cast<void*>(&ExistsGetter)}});
}

// Returns a new FolderItem the caller owns, or nil.
HostObject* NewFolderItem(const std::string& path) {
  HostObject* item = CreateObject(FindHostClass(kFolderItemClassName));
  if (item == nullptr) return nullptr;
  DataOf(item)->path = new (std::nothrow) std::string(path);
  if (DataOf(item)->path != nullptr) return item;
  DropObjectLock(item, "FolderItem");
  return nullptr;
}

bool IsFolderItem(const HostObject* object) {
  const HostClass* hostClass = ClassOf(object);
  return hostClass != nullptr && hostClass->kind == ClassKind::kFolderItem;
}

std::string FolderItemPathOf(HostObject* item) {
  if (!IsFolderItem(item) || DataOf(item)->path == nullptr) return std::string();
  return *DataOf(item)->path;
}

}  // namespace kzr::host
