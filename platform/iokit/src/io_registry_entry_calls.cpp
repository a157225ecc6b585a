// The registry's root, and an entry's name and path in a plane and its properties. A call that
// fails fills its out-parameter with the poison.
#include <IOKit/IOKitLib.h>

#include "call_log.h"
#include "call_support.h"
#include "cf_values.h"
#include "registry_paths.h"

using namespace kzr::iokit;

namespace {

kern_return_t CopyNameInPlane(io_registry_entry_t entry, const char* plane, char* name) {
  if (EnterCall(Call::IORegistryEntryGetNameInPlane, entry)) return kIOReturnError;
  uint32_t position = EntryForCall(entry, Call::IORegistryEntryGetNameInPlane);
  if (position == kNoEntry || !name) return kIOReturnBadArgument;
  const Registry& registry = TheRegistry();
  StringId planeId = registry.KnownPlane(plane, sizeof(io_name_t));
  CopyCut(registry.NameInPlane(position, planeId), name, sizeof(io_name_t));
  return kIOReturnSuccess;
}

kern_return_t CopyPathInPlane(io_registry_entry_t entry, const char* plane, char* path) {
  if (EnterCall(Call::IORegistryEntryGetPath, entry)) return kIOReturnError;
  uint32_t position = EntryForCall(entry, Call::IORegistryEntryGetPath);
  const Registry& registry = TheRegistry();
  StringId planeId = registry.KnownPlane(plane, sizeof(io_name_t));
  if (position == kNoEntry || planeId == kNoString || !path) return kIOReturnBadArgument;
  std::string text;
  if (!BuildPath(registry, position, planeId, &text)) return kIOReturnNotAttached;
  if (text.size() >= sizeof(io_string_t)) return kIOReturnBadArgument;
  CopyCut(text, path, sizeof(io_string_t));
  return kIOReturnSuccess;
}

kern_return_t CopyProperties(io_registry_entry_t entry, CFMutableDictionaryRef* properties, CFAllocatorRef allocator,
                             IOOptionBits options) {
  if (EnterCall(Call::IORegistryEntryCreateCFProperties, entry)) return kIOReturnError;
  const char* call = CallName(Call::IORegistryEntryCreateCFProperties);
  uint32_t position = EntryForCall(entry, Call::IORegistryEntryCreateCFProperties);
  if (allocator != kCFAllocatorDefault) Handles().ReportMisuse(entry, call, "came with an allocator other than the default");
  if (options != 0) Handles().ReportMisuse(entry, call, "came with options other than 0");
  if (position == kNoEntry || !properties || allocator != kCFAllocatorDefault || options != 0) {
    return kIOReturnBadArgument;
  }
  CFMutableDictionaryRef stored = TheRegistry().EntryAt(position)->properties;
  CFMutableDictionaryRef copy = stored ? FreshDictionaryCopy(stored) : NewPropertyDictionary();
  if (!copy) return kIOReturnNoMemory;
  LogPropertiesHandedOut(copy, position);
  *properties = copy;
  return kIOReturnSuccess;
}

}  // namespace

// Returns a new handle to the root that the caller owns; 0 for another port than the default.
io_registry_entry_t IORegistryGetRootEntry(mach_port_t masterPort) {
  if (EnterCall(Call::IORegistryGetRootEntry) || masterPort != kIOMasterPortDefault) return IO_OBJECT_NULL;
  return OpenEntryHandle(kRootEntry);
}

// The entry's name in the plane, or its default name when it has none there or the plane is
// null, empty or unknown; cut to 127 bytes.
kern_return_t IORegistryEntryGetNameInPlane(io_registry_entry_t entry, const io_name_t plane, io_name_t name) {
  return Poisoned(CopyNameInPlane(entry, plane, name), NameBuffer{name});
}

// The path of the entry in the plane; kIOReturnBadArgument when it does not fit in 512 bytes
// with its zero, or for an unknown plane; kIOReturnNotAttached when the entry is not in the plane.
kern_return_t IORegistryEntryGetPath(io_registry_entry_t entry, const io_name_t plane, io_string_t path) {
  return Poisoned(CopyPathInPlane(entry, plane, path), PathBuffer{path});
}

// Hands the caller a new mutable dictionary with the entry's properties, every value built anew
// (see CreateFreshCopy); only the default allocator and options 0 are accepted.
kern_return_t IORegistryEntryCreateCFProperties(io_registry_entry_t entry, CFMutableDictionaryRef* properties,
                                                CFAllocatorRef allocator, IOOptionBits options) {
  return Poisoned(CopyProperties(entry, properties, allocator, options), properties);
}
