// The host's side: POSIX paths of the FSRefs and FSSpecs that the plug-in hands the host, and
// whether an object exists at a path; none of these counts as a File Manager call.
#include <FileManagerStandIn.h>

#include "names.h"
#include "object_table.h"

namespace kzr::fm {
namespace {

// The directory an FSSpec's volume and parent ID name, as it is now.
bool SpecDirectory(const FSSpec* location, WalkedObject* directory) {
  std::string volumePath;
  if (!VolumePath(location->vRefNum, &volumePath)) return false;
  uint32_t index = 0;
  if (location->parID == fsRtParID || location->parID == fsRtDirID) {
    if (!WalkPath(volumePath, directory)) return false;
  } else if (!IndexOfNodeID(static_cast<UInt32>(location->parID), &index) || !CurrentObject(index, directory)) {
    return false;
  }
  return directory->directory;
}

bool UsableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// The path of the object whose cut name ends in `nodeID`, when it lies in `directory`.
bool MarkedObjectPath(UInt32 nodeID, const std::string& directory, std::string* path) {
  uint32_t index = 0;
  WalkedObject object;
  if (nodeID == 0 || !IndexOfNodeID(nodeID, &index) || !CurrentObject(index, &object)) return false;
  if (ParentPath(object.path) != directory) return false;
  *path = object.path;
  return true;
}

}  // namespace

bool PathOfRef(const FSRef* ref, std::string* path) {
  uint32_t index = 0;
  WalkedObject object;
  OSErr result = noErr;
  if (ref == nullptr || !ObjectOfRef(ref, &index, &object, &result)) return false;
  *path = object.path;
  return true;
}

bool PathOfSpec(const FSSpec* location, std::string* path) {
  WalkedObject directory;
  if (location == nullptr || !SpecDirectory(location, &directory)) return false;
  if (location->parID == fsRtParID) {
    *path = directory.path;
    return true;
  }
  UInt32 markedNodeID = 0;
  std::string name = SpecNameBytes(location->name, &markedNodeID);
  if (!UsableName(name)) return false;
  std::string named = ChildPath(directory.path, name);
  if (!ObjectExists(named) && MarkedObjectPath(markedNodeID, directory.path, path)) return true;
  *path = named;
  return true;
}

bool ObjectExists(const std::string& path, bool* isDirectory) {
  WalkedObject object;
  if (!WalkPath(path, &object)) return false;
  if (isDirectory != nullptr) *isDirectory = object.directory;
  return true;
}

}  // namespace kzr::fm
