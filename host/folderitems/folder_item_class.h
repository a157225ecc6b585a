// The host class "FolderItem": a location in the file system that knows its POSIX path whether
// or not anything exists there. Host code reads the properties "NativePath" (String, the path in
// UTF-8) and "Exists" (Boolean, asked of the file system at each read).
#ifndef KZR_HOST_FOLDERITEMS_FOLDER_ITEM_CLASS_H
#define KZR_HOST_FOLDERITEMS_FOLDER_ITEM_CLASS_H

#include <string>

#include "host_state.h"

namespace kzr::host {

struct HostObject;

void AddFolderItemClass(HostState& state);

// Returns a new FolderItem for the absolute `path` with one lock the caller owns; nil when no
// host is active, the host lacks the class or memory is short.
HostObject* NewFolderItem(const std::string& path);

bool IsFolderItem(const HostObject* object);
// The path of a live FolderItem; "" for anything else.
std::string FolderItemPathOf(HostObject* item);

}  // namespace kzr::host

#endif
