// The host's global method "GetTrueFolderItem(path As String, pathMode As Integer) As
// FolderItem", as "REALLoadGlobalMethod" hands it out. Its calls are counted, and can be made to
// fail, under "GetTrueFolderItem".
#ifndef KZR_HOST_FOLDERITEMS_TRUE_FOLDER_ITEM_H
#define KZR_HOST_FOLDERITEMS_TRUE_FOLDER_ITEM_H

#include <cstdint>

namespace kzr::host {

struct HostObject;
struct HostString;

constexpr const char* kGetTrueFolderItemDeclaration =
    "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem";

// With path mode 3 (a POSIX path), returns a new FolderItem the caller owns for an absolute path
// whose folder exists; nil for other modes and paths. `path` is borrowed.
HostObject* GetTrueFolderItemMethod(HostString* path, int32_t pathMode);

}  // namespace kzr::host

#endif
