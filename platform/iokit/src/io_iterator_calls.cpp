// Iterators: over an entry's children or parents in a plane, and stepping through any iterator.
// An entry with no links in a registered plane gets a valid empty iterator; a null, empty or
// unregistered plane name is a bad argument and gives no iterator. A call that fails fills its
// out-parameter with the poison.
#include <IOKit/IOKitLib.h>

#include "call_support.h"

using namespace kzr::iokit;

namespace {

// The live iterator behind a handle, or null.
IteratorState* IteratorForCall(io_iterator_t iterator, Call call) {
  HandleRecord* record = Handles().Find(iterator, HandleKind::Iterator, CallName(call));
  if (!record || record->generation != TheRegistry().Generation()) return nullptr;
  return record->iterator.get();
}

// Hands the caller a new iterator over the entry's children (or parents) in the plane.
kern_return_t OpenLinkIterator(io_registry_entry_t handle, const char* plane, io_iterator_t* iterator,
                               Call call, bool children) {
  if (EnterCall(call, handle)) return kIOReturnError;
  uint32_t entry = EntryForCall(handle, call);
  Registry& registry = TheRegistry();
  StringId planeId = registry.KnownPlane(plane, sizeof(io_name_t));
  if (entry == kNoEntry || planeId == kNoString || !iterator) return kIOReturnBadArgument;
  const PlaneLinks* links = registry.FindLinks(entry, planeId);
  std::vector<uint32_t> entries;
  if (links) entries = children ? links->children : links->parents;
  io_iterator_t opened = OpenIteratorHandle(std::move(entries));
  if (!opened) return kIOReturnNoMemory;
  *iterator = opened;
  return kIOReturnSuccess;
}

}  // namespace

// Returns the next entry as a new handle that the caller owns; 0 at the end.
io_object_t IOIteratorNext(io_iterator_t iterator) {
  if (EnterCall(Call::IOIteratorNext, iterator)) return IO_OBJECT_NULL;
  IteratorState* state = IteratorForCall(iterator, Call::IOIteratorNext);
  if (!state || state->next >= state->entries.size()) return IO_OBJECT_NULL;
  io_object_t entry = OpenEntryHandle(state->entries[state->next]);
  if (entry) ++state->next;
  return entry;
}

void IOIteratorReset(io_iterator_t iterator) {
  if (EnterCall(Call::IOIteratorReset, iterator)) return;
  IteratorState* state = IteratorForCall(iterator, Call::IOIteratorReset);
  if (state) state->next = 0;
}

// Hands the caller a new iterator over the entry's children in the plane.
kern_return_t IORegistryEntryGetChildIterator(io_registry_entry_t entry, const io_name_t plane,
                                              io_iterator_t* iterator) {
  return Poisoned(OpenLinkIterator(entry, plane, iterator, Call::IORegistryEntryGetChildIterator, true), iterator);
}

// Hands the caller a new iterator over the entry's parents in the plane.
kern_return_t IORegistryEntryGetParentIterator(io_registry_entry_t entry, const io_name_t plane,
                                               io_iterator_t* iterator) {
  return Poisoned(OpenLinkIterator(entry, plane, iterator, Call::IORegistryEntryGetParentIterator, false), iterator);
}
