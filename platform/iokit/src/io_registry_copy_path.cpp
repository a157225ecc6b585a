// IORegistryEntryCopyPath, the path without a length bound as a CFString. The library variant
// built with KZR_IOKIT_WITHOUT_COPY_PATH leaves it out, as older systems do.
#ifndef KZR_IOKIT_WITHOUT_COPY_PATH

#include <IOKit/IOKitLib.h>

#include "call_support.h"
#include "registry_paths.h"

using namespace kzr::iokit;

// Returns the whole path as a string that the caller owns; NULL when the entry is not attached in
// the plane, the plane is unknown or the handle names no entry.
CFStringRef IORegistryEntryCopyPath(io_registry_entry_t entry, const io_name_t plane) {
  if (EnterCall(Call::IORegistryEntryCopyPath, entry)) return nullptr;
  uint32_t position = EntryForCall(entry, Call::IORegistryEntryCopyPath);
  const Registry& registry = TheRegistry();
  StringId planeId = registry.KnownPlane(plane, sizeof(io_name_t));
  std::string text;
  if (position == kNoEntry || planeId == kNoString || !BuildPath(registry, position, planeId, &text)) {
    return nullptr;
  }
  return CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8);
}

#endif
