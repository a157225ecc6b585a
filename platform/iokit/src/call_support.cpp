// Handles to entries and iterators for the I/O Kit functions.
#include "call_support.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kzr::iokit {
namespace {

// A record of a new handle of that kind in the current registry generation.
HandleRecord NewRecord(HandleKind kind) {
  HandleRecord record;
  record.kind = kind;
  record.generation = TheRegistry().Generation();
  return record;
}

}  // namespace

uint32_t EntryForCall(io_object_t handle, Call call) {
  const HandleRecord* record = Handles().Find(handle, HandleKind::Entry, CallName(call));
  return record && EntryOfRecord(*record) ? record->entry : kNoEntry;
}

const Entry* EntryOfRecord(const HandleRecord& record) {
  return record.kind == HandleKind::Entry ? TheRegistry().EntryOf(record.entry, record.generation) : nullptr;
}

io_object_t OpenEntryHandle(uint32_t entry) {
  HandleRecord record = NewRecord(HandleKind::Entry);
  record.entry = entry;
  return Handles().Open(std::move(record));
}

io_iterator_t OpenIteratorHandle(std::vector<uint32_t> entries) {
  HandleRecord record = NewRecord(HandleKind::Iterator);
  record.iterator = std::make_unique<IteratorState>();
  record.iterator->entries = std::move(entries);
  return Handles().Open(std::move(record));
}

void CopyCut(const std::string& text, char* buffer, size_t capacity) {
  size_t length = std::min(text.size(), capacity - 1);
  memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
}

}  // namespace kzr::iokit
