// The node's properties that ask the registry entry afresh on every call: IOClass, Name, Path,
// Busy and RetainCount. A node without an entry raises "NilObjectException", "Service is nil."
// from each of them and gives nil or 0; a failing registry call gives nil, raising nothing.
#include <cstddef>

#include "frame/host_exceptions.h"
#include "registry/node_data.h"
#include "registry/node_members.h"
#include "registry/registry_strings.h"
#include "text/rb_text.h"
#include "text/unicode_strings.h"

// Systems before 10.11 lack it: a weak import, whatever the header's declaration says, so that
// the plug-in loads there and finds it missing at run time.
extern "C" CFStringRef IORegistryEntryCopyPath(io_registry_entry_t entry, const io_name_t plane)
    __attribute__((weak));

namespace {

// The node's entry, or 0 after raising "NilObjectException" when it holds none.
io_registry_entry_t EntryOrRaise(REALobject instance) {
  io_registry_entry_t entry = NodeData(instance)->entry;
  if (entry == IO_OBJECT_NULL) RaiseException("NilObjectException", "Service is nil.", 0);
  return entry;
}

// Returns a new host string of what `read` wrote into a zero-filled buffer of `Size` bytes (ASCII,
// or UTF-8 for a name beyond ASCII), or nil when `read` does not succeed: a failed call's buffer
// is never read.
template <size_t Size, typename Read>
REALstring StringFromBuffer(Read read) {
  char buffer[Size] = {};
  if (read(buffer) != KERN_SUCCESS) return nullptr;
  return NewRegistryString(buffer, Size);
}

// Returns the entry's path as I/O Kit copies it (a host string the caller owns), or nil when this
// system lacks IORegistryEntryCopyPath or it gives no text.
REALstring CopiedPath(io_registry_entry_t entry, const char* plane) {
  if (IORegistryEntryCopyPath == nullptr) return nullptr;
  CFStringRef path = IORegistryEntryCopyPath(entry, plane);
  if (path == nullptr) return nullptr;
  REALstring text = CFString2RBString(path);
  CFRelease(path);
  return text;
}

}  // namespace

// IOClass, Name and Path return a new host string the caller owns, or nil.
REALstring GetClass(REALobject instance, int32_t) {
  io_registry_entry_t entry = EntryOrRaise(instance);
  if (entry == IO_OBJECT_NULL) return nullptr;
  return StringFromBuffer<sizeof(io_name_t)>([entry](char* name) { return IOObjectGetClass(entry, name); });
}

REALstring GetName(REALobject instance, int32_t) {
  io_registry_entry_t entry = EntryOrRaise(instance);
  if (entry == IO_OBJECT_NULL) return nullptr;
  rbText plane(NodeData(instance)->plane);
  return StringFromBuffer<sizeof(io_name_t)>(
      [&](char* name) { return IORegistryEntryGetNameInPlane(entry, plane.GetUTF8(), name); });
}

REALstring rbGetPath(REALobject instance, int32_t) {
  io_registry_entry_t entry = EntryOrRaise(instance);
  if (entry == IO_OBJECT_NULL) return nullptr;
  rbText plane(NodeData(instance)->plane);
  if (REALstring path = CopiedPath(entry, plane.GetUTF8())) return path;
  return StringFromBuffer<sizeof(io_string_t)>(
      [&](char* path) { return IORegistryEntryGetPath(entry, plane.GetUTF8(), path); });
}

// The state is read only when the call succeeds: a failed call promises nothing about it, and
// gives 0, the state the call starts from.
int32_t GetBusyState(REALobject instance, int32_t) {
  io_registry_entry_t entry = EntryOrRaise(instance);
  if (entry == IO_OBJECT_NULL) return 0;
  uint32_t state = 0;
  if (IOServiceGetBusyState(entry, &state) != KERN_SUCCESS) return 0;
  return static_cast<int32_t>(state);
}

int32_t GetRetainCount(REALobject instance, int32_t) {
  io_registry_entry_t entry = EntryOrRaise(instance);
  if (entry == IO_OBJECT_NULL) return 0;
  return static_cast<int32_t>(IOObjectGetRetainCount(entry));
}
