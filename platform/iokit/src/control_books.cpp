// The control side of handles: handles for entries, entries behind handles, handles open, misuse.
#include <IOKitStandIn.h>

#include "call_support.h"

namespace kzr::iokit {

EntryRef EntryOfHandle(io_object_t handle) {
  const HandleRecord* record = Handles().Peek(handle);
  if (!record || !EntryOfRecord(*record)) return EntryRef{};
  return EntryRef{record->entry, record->generation};
}

io_registry_entry_t NewEntryHandle(EntryRef entry) {
  if (!TheRegistry().EntryOf(entry.index, entry.generation)) return IO_OBJECT_NULL;
  return OpenEntryHandle(entry.index);
}

size_t OpenHandleCount() {
  return Handles().OpenCount();
}

size_t MisuseCount() {
  return Handles().MisuseCount();
}

std::vector<std::string> MisuseReports() {
  return Handles().MisuseReports();
}

void ClearMisuseReports() {
  Handles().ClearMisuse();
}

}  // namespace kzr::iokit
