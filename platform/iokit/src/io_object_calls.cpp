// The calls that take a handle of either kind: release, retain, class name and retain count;
// and the default master port.
#include <IOKit/IOKitLib.h>

#include "call_support.h"

using namespace kzr::iokit;

namespace {

// An entry's class name; "IOUserIterator" for an iterator.
kern_return_t CopyClassName(io_object_t object, char* className) {
  if (EnterCall(Call::IOObjectGetClass, object)) return kIOReturnError;
  const HandleRecord* record = Handles().FindAny(object, CallName(Call::IOObjectGetClass));
  if (!record || !className) return kIOReturnBadArgument;
  if (record->kind == HandleKind::Iterator) {
    CopyCut("IOUserIterator", className, sizeof(io_name_t));
    return kIOReturnSuccess;
  }
  const Entry* entry = EntryOfRecord(*record);
  if (!entry) return kIOReturnBadArgument;
  CopyCut(TheRegistry().strings.Text(entry->className), className, sizeof(io_name_t));
  return kIOReturnSuccess;
}

}  // namespace

const mach_port_t kIOMasterPortDefault = MACH_PORT_NULL;

// Drops one of the caller's references to `object`; an injected fault drops it all the same.
kern_return_t IOObjectRelease(io_object_t object) {
  bool fails = EnterCall(Call::IOObjectRelease, object);
  if (!Handles().Release(object, CallName(Call::IOObjectRelease))) return kIOReturnBadArgument;
  return fails ? kIOReturnError : kIOReturnSuccess;
}

// Gives the caller one more reference to `object`, to be dropped with IOObjectRelease.
kern_return_t IOObjectRetain(io_object_t object) {
  if (EnterCall(Call::IOObjectRetain, object)) return kIOReturnError;
  HandleRecord* record = Handles().FindAny(object, CallName(Call::IOObjectRetain));
  if (!record) return kIOReturnBadArgument;
  ++record->references;
  return kIOReturnSuccess;
}

// An entry's class name, cut to 127 bytes; "IOUserIterator" for an iterator.
kern_return_t IOObjectGetClass(io_object_t object, io_name_t className) {
  return Poisoned(CopyClassName(object, className), NameBuffer{className});
}

// The kernel's retain count of an entry; for an iterator, the references held on its handle.
uint32_t IOObjectGetRetainCount(io_object_t object) {
  if (EnterCall(Call::IOObjectGetRetainCount, object)) return 0;
  const HandleRecord* record = Handles().FindAny(object, CallName(Call::IOObjectGetRetainCount));
  if (!record) return 0;
  if (record->kind == HandleKind::Iterator) return record->references;
  const Entry* entry = EntryOfRecord(*record);
  return entry ? entry->retainCount : 0;
}
