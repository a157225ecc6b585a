// "REALFolderItemFromParentFSRef" and "FolderItemFromFSSpec": FolderItems for the File Manager
// records a plug-in hands over, read through the File Manager stand-in's control side. Each
// returns a new FolderItem the caller owns, or nil for records that name no usable location. A
// record of the poison that a failed File Manager call leaves in its outputs is reported as misuse.
#include <CoreServices/CoreServices.h>
#include <FileManagerStandIn.h>
#include <standin/poison.h>

#include "entries/entry_tables.h"
#include "folderitems/folder_item_class.h"
#include "misuse.h"
#include "strings/host_string.h"
#include "strings/text_conversion.h"

namespace kzr::host {
namespace {

// True, after reporting a misuse of `caller`, when the record is the poison of a failed call.
template <typename Record>
bool RefusedPoison(const Record* record, const char* caller) {
  if (!standin::IsPoison(record, sizeof *record)) return false;
  ReportHostMisuse(caller, record, "is the poison a failed File Manager call left in its output");
  return true;
}

// The UTF-8 text of a name that can stand in a folder: 1 to 255 units of valid UTF-16, not "."
// or "..", without "/" or U+0000.
bool NameText(const HFSUniStr255& name, std::string* text) {
  if (name.length == 0 || name.length > 255) return false;
  StringText units{reinterpret_cast<const char*>(name.unicode), static_cast<int32_t>(name.length * 2)};
  if (!ConvertText(units, kEncodingUTF16, kEncodingUTF8, text)) return false;
  return *text != "." && *text != ".." && text->find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// A new FolderItem for the item named `name` in the folder `parent`; nil unless `parent` names an
// existing folder and `name` is usable.
HostObject* FolderItemFromParentFSRefEntry(const FSRef* parent, const HFSUniStr255* name) {
  if (EnterCall("REALFolderItemFromParentFSRef") || RefusedNil(parent, "REALFolderItemFromParentFSRef", "an FSRef") ||
      RefusedNil(name, "REALFolderItemFromParentFSRef", "a name") ||
      RefusedPoison(parent, "REALFolderItemFromParentFSRef") || RefusedPoison(name, "REALFolderItemFromParentFSRef")) {
    return nullptr;
  }
  std::string folder, child;
  bool isDirectory = false;
  if (parent == nullptr || name == nullptr || !fm::PathOfRef(parent, &folder) ||
      !fm::ObjectExists(folder, &isDirectory) || !isDirectory || !NameText(*name, &child)) {
    return nullptr;
  }
  return NewFolderItem(folder == "/" ? "/" + child : folder + "/" + child);
}

// A new FolderItem for the place `location` names; nil when it names none.
HostObject* FolderItemFromFSSpecEntry(const FSSpec* location) {
  if (EnterCall("FolderItemFromFSSpec") || RefusedNil(location, "FolderItemFromFSSpec", "an FSSpec") ||
      RefusedPoison(location, "FolderItemFromFSSpec")) {
    return nullptr;
  }
  std::string path;
  return location != nullptr && fm::PathOfSpec(location, &path) ? NewFolderItem(path) : nullptr;
}

}  // namespace

const EntryPoint kFolderItemEntryPoints[] = {
    {"REALFolderItemFromParentFSRef", reinterpret_cast<void*>(&FolderItemFromParentFSRefEntry)},
    {"FolderItemFromFSSpec", reinterpret_cast<void*>(&FolderItemFromFSSpecEntry)},
};
const size_t kFolderItemEntryPointCount = sizeof kFolderItemEntryPoints / sizeof kFolderItemEntryPoints[0];

}  // namespace kzr::host
