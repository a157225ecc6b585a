// FSPathMakeRef and FSRefMakePath: from a POSIX path to an FSRef and back. A call that fails fills
// its outputs with the poison: the FSRef and the flag, or the path buffer with a text of it.
#include <standin/poison.h>

#include <cstring>

#include "call_book.h"
#include "misuse_book.h"
#include "object_table.h"

namespace kzr::fm {
namespace {

OSStatus MakeRefOfPath(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  if (EnterCall(Call::kFSPathMakeRef)) return ioErr;
  if (path == nullptr || ref == nullptr) return paramErr;
  WalkedObject object;
  if (!WalkPath(reinterpret_cast<const char*>(path), &object)) return fnfErr;
  MakeRef(NoteObject(object), object, ref);
  if (isDirectory != nullptr) *isDirectory = object.directory;
  return noErr;
}

OSStatus WritePathOfRef(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
  if (EnterCall(Call::kFSRefMakePath)) return ioErr;
  if (ref == nullptr || path == nullptr) return paramErr;
  if (RefusedPoison(ref, "FSRefMakePath")) return nsvErr;
  uint32_t index = 0;
  WalkedObject object;
  OSErr result = noErr;
  if (!ObjectOfRef(ref, &index, &object, &result)) return result;
  if (object.path.size() >= maxPathSize) return paramErr;
  std::memcpy(path, object.path.c_str(), object.path.size() + 1);
  return noErr;
}

}  // namespace
}  // namespace kzr::fm

extern "C" {

OSStatus FSPathMakeRef(const UInt8* path, FSRef* ref, Boolean* isDirectory) {
  const OSStatus result = kzr::fm::MakeRefOfPath(path, ref, isDirectory);
  kzr::standin::PoisonWhenFailed(result != noErr, ref);
  kzr::standin::PoisonWhenFailed(result != noErr, isDirectory);
  return result;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
  const OSStatus result = kzr::fm::WritePathOfRef(ref, path, maxPathSize);
  if (result != noErr) kzr::standin::FillTextWithPoison(reinterpret_cast<char*>(path), maxPathSize);
  return result;
}

}  // extern "C"
