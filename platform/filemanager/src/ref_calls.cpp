// FSPathMakeRef and FSRefMakePath: from a POSIX path to an FSRef and back.
#include <cstring>

#include "call_book.h"
#include "object_table.h"

extern "C" {

// `ref` and `isDirectory` are written only once the walk has succeeded, so a failed call leaves
// both untouched. Since the walk follows links, the ref names a final link's target.
OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  using namespace kzr::fm;
  if (EnterCall(Call::kFSPathMakeRef)) return ioErr;
  if (path == nullptr || ref == nullptr) return paramErr;
  WalkedObject object;
  if (!WalkPath(reinterpret_cast<const char*>(path), &object)) return fnfErr;
  MakeRef(NoteObject(object), object, ref);
  if (isDirectory != nullptr) *isDirectory = object.directory;
  return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
  using namespace kzr::fm;
  if (EnterCall(Call::kFSRefMakePath)) return ioErr;
  if (ref == nullptr || path == nullptr) return paramErr;
  uint32_t index = 0;
  WalkedObject object;
  OSErr result = noErr;
  if (!ObjectOfRef(ref, &index, &object, &result)) return result;
  // The size leaves out the terminating zero, so an equal size is refused too: "/usr" has 4 bytes
  // and needs a `maxPathSize` of at least 5.
  if (object.path.size() >= maxPathSize) return paramErr;
  std::memcpy(path, object.path.c_str(), object.path.size() + 1);
  return noErr;
}

}  // extern "C"
