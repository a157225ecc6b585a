// Reading the fields of the host's string record at their fixed offsets.
#include "text/host_string_record.h"

#include <cstring>

namespace {

// Copies the field out with memcpy, so the read relies on neither the alignment of `offset` nor
// the declared type of the record; `string` must not be null.
template <typename Field>
Field ReadField(REALstring string, size_t offset) {
  Field value;
  std::memcpy(&value, reinterpret_cast<const char*>(string) + offset, sizeof value);
  return value;
}

}  // namespace

HostTextBytes ReadHostStringText(REALstring string) {
  const auto length = ReadField<int32_t>(string, REALstringRecordView::kLengthOffset);
  const auto storage = ReadField<const char*>(string, REALstringRecordView::kStorageOffset);
  if (length <= 0 || storage == nullptr) return {nullptr, 0};
  // Borrowed from the string's block, whose skipped first byte is not counted: a length of 5
  // covers storage[1] to storage[5].
  return {storage + 1, length};
}

uint32_t ReadHostStringEncoding(REALstring string) {
  return ReadField<uint32_t>(string, REALstringRecordView::kEncodingOffset);
}
