// "GetTrueFolderItem" over the File Manager stand-in: the path's text read by its string's
// encoding (a UTF-8 string's bytes as they are, the file system's names being bytes; every other
// encoding converted, so that an ASCII string with a byte above 0x7F names nothing), its folder
// checked. A path of the poison that a failed File Manager call leaves in its path buffer is
// reported as misuse.
#include "folderitems/true_folder_item.h"

#include <FileManagerStandIn.h>
#include <standin/poison.h>

#include <string>

#include "entry.h"
#include "folderitems/folder_item_class.h"
#include "misuse.h"
#include "strings/host_string.h"
#include "strings/string_books.h"
#include "strings/text_conversion.h"

namespace kzr::host {
namespace {

constexpr int32_t kPOSIXPathMode = 3;

// The UTF-8 text of a live string read by its encoding; false for anything else or text that does
// not convert from it.
bool PathText(HostString* path, std::string* text) {
  if (RefusedNil(path, "GetTrueFolderItem", "a path") || !CheckLiveString(path, "GetTrueFolderItem")) return false;
  std::string bytes = StringBytes(path);
  if (standin::IsPoison(bytes.data(), bytes.size())) {
    ReportHostMisuse("GetTrueFolderItem", path, "is a path of the poison a failed File Manager call left in its output");
    return false;
  }
  uint32_t encoding = StringEncoding(path);
  if (encoding == kEncodingUTF8) {
    *text = std::move(bytes);
    return true;
  }
  return ConvertText(StringText{bytes.data(), static_cast<int32_t>(bytes.size())}, encoding, kEncodingUTF8, text);
}

// True when the folder holding the item at the absolute `path` exists.
bool FolderExists(const std::string& path) {
  size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
  bool isDirectory = false;
  return fm::ObjectExists(slash == 0 ? "/" : path.substr(0, slash), &isDirectory) && isDirectory;
}

}  // namespace

// Borrows `path`; returns a new FolderItem the caller owns, or nil.
HostObject* GetTrueFolderItemMethod(HostString* path, int32_t pathMode) {
  if (EnterCall("GetTrueFolderItem")) return nullptr;
  std::string text;
  if (pathMode != kPOSIXPathMode || !PathText(path, &text) || text.empty() || text[0] != '/') return nullptr;
  if (!FolderExists(text)) return nullptr;
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return NewFolderItem(text);
}

}  // namespace kzr::host
