// The path route's call of the host's global method "GetTrueFolderItem": the method is looked
// up once for the life of the library (found or not), and called with the path as a UTF-8 host
// string and path mode 3, the mode of POSIX paths.
#include "convert/folder_item_routes.h"
#include "convert/folder_items.h"
#include "frame/host_calls.h"
#include "text/owned_blocks.h"
#include "text/unicode_strings.h"

GetTrueFolderItemProc GetTrueFolderItem = nullptr;
bool doneGetTrueFolderItem = false;

namespace {

constexpr const char* kGetTrueFolderItemDeclaration =
    "GetTrueFolderItem(path As String, pathMode As Integer) As FolderItem";
constexpr int32_t kPOSIXPathMode = 3;

// The global method, looked up on the first use only.
GetTrueFolderItemProc LoadedGetTrueFolderItem() {
  if (!doneGetTrueFolderItem) {
    GetTrueFolderItem =
        reinterpret_cast<GetTrueFolderItemProc>(REALLoadGlobalMethod(nullptr, kGetTrueFolderItemDeclaration));
    doneGetTrueFolderItem = true;
  }
  return GetTrueFolderItem;
}

// Borrows `path`; returns the method's FolderItem, owned by the caller. A native exception that
// escapes the method counts as no FolderItem: the next route is tried.
REALobject CallGetTrueFolderItem(GetTrueFolderItemProc method, REALstring path) {
  try {
    return method(path, kPOSIXPathMode);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

// Returns a FolderItem the caller owns, or nil; unlocks the path string it builds on every exit.
REALobject TrueFolderItemOfPath(const char* path, size_t length) {
  OwnedHostString pathString(REALBuildUnicodeString(path, static_cast<long long>(length), kCFStringEncodingUTF8));
  GetTrueFolderItemProc method = LoadedGetTrueFolderItem();
  if (method == nullptr || pathString == nullptr) return nullptr;
  return CallGetTrueFolderItem(method, pathString.get());
}
