// The control side that reads the handle books: handles open, misuse, entries behind handles.
#include <IOKitStandIn.h>

#include "call_support.h"

namespace kzr::iokit {

EntryRef EntryOfHandle(io_object_t handle) {
  const HandleRecord* record = Handles().Peek(handle);
  if (!record || !EntryOfRecord(*record)) return EntryRef{};
  return EntryRef{record->entry, record->generation};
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
