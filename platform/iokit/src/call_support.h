// What the I/O Kit functions share: finding the registry entry behind a handle, handing out new
// entry and iterator handles, and copying a text into a fixed buffer.
#ifndef KZR_IOKIT_CALL_SUPPORT_H
#define KZR_IOKIT_CALL_SUPPORT_H

#include <IOKit/IOKitLib.h>

#include <standin/poison.h>

#include <cstddef>
#include <string>
#include <vector>

#include "call_book.h"
#include "handle_table.h"
#include "registry.h"

namespace kzr::iokit {

// The registry position of the entry that `handle` names, or kNoEntry (misuse reported for a
// released, garbage or iterator handle; a handle from before the last reset is silently stale).
uint32_t EntryForCall(io_object_t handle, Call call);
// The live entry that an entry handle's record names; null for iterators and stale handles.
const Entry* EntryOfRecord(const HandleRecord& record);
// Returns a new entry handle that the caller owns, or 0.
io_object_t OpenEntryHandle(uint32_t entry);
// Returns a new iterator handle over `entries` that the caller owns, or 0.
io_iterator_t OpenIteratorHandle(std::vector<uint32_t> entries);
// Writes `text` and a zero into `buffer`, cut to `capacity` - 1 bytes.
void CopyCut(const std::string& text, char* buffer, size_t capacity);

// Returns `result`; when it is a failure, first fills every out-parameter given (those not null)
// with the poison, whatever made the call fail: callers may trust no output of a failed call.
template <typename... Outputs>
kern_return_t Poisoned(kern_return_t result, Outputs*... outputs) {
  (standin::PoisonWhenFailed(result != kIOReturnSuccess, outputs), ...);
  return result;
}

// The text out-parameter of a call, filled with a text of the poison when the call fails.
template <size_t Size>
struct TextBuffer {
  char* text;
};
using NameBuffer = TextBuffer<sizeof(io_name_t)>;
using PathBuffer = TextBuffer<sizeof(io_string_t)>;

template <size_t Size>
kern_return_t Poisoned(kern_return_t result, TextBuffer<Size> buffer) {
  if (result != kIOReturnSuccess) standin::FillTextWithPoison(buffer.text, Size);
  return result;
}

}  // namespace kzr::iokit

#endif
