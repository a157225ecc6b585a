// Host strings from Core Foundation strings, by way of their UTF-8 text: a stack buffer for
// short strings, a zero-filled heap buffer of six bytes per UTF-16 unit for longer ones. The
// stack buffer is not cleared first: CFStringGetCString ends the text it writes with a zero byte,
// and nothing is read from the buffer when it fails.
#include <cstdlib>
#include <cstring>

#include "text/owned_blocks.h"
#include "text/unicode_strings.h"

namespace {

// Strings shorter than this many UTF-16 units are read into the stack buffer.
constexpr CFIndex kFirstHeapReadLength = 100;
constexpr CFIndex kStackBufferBytes = 601;
constexpr long long kHeapBytesPerUnit = 6;

// Returns a new host string the caller owns of the UTF-8 text that `buffer` receives, or NULL.
REALstring BuildFromBuffer(CFStringRef string, char* buffer, CFIndex bufferSize) {
  if (!CFStringGetCString(string, buffer, bufferSize, kCFStringEncodingUTF8)) return nullptr;
  return REALBuildUnicodeString(buffer, static_cast<long long>(std::strlen(buffer)), kCFStringEncodingUTF8);
}

}  // namespace

// Borrows `string`; returns a new host string the caller owns, or NULL. A heap buffer is freed here.
REALstring CFString2RBString(CFStringRef string) {
  if (string == nullptr) return nullptr;
  const CFIndex length = CFStringGetLength(string);
  if (length <= 0) return nullptr;
  if (length < kFirstHeapReadLength) {
    char buffer[kStackBufferBytes];
    return BuildFromBuffer(string, buffer, kStackBufferBytes - 1);
  }
  const long long size = kHeapBytesPerUnit * length;
  if (size > INT32_MAX) return nullptr;
  HeapBlock<char> buffer(static_cast<char*>(std::calloc(static_cast<size_t>(size), 1)));
  if (buffer == nullptr) return nullptr;
  return BuildFromBuffer(string, buffer.get(), static_cast<CFIndex>(size));
}
