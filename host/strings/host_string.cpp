// Making, locking, unlocking and reading host strings. The storage block holds a host-private
// lead byte, the text, and one byte after it that is zero or, when asked, not zero.
#include <cstdlib>
#include <cstring>
#include <new>

#include "host_string.h"
#include "string_books.h"
#include "string_text.h"

namespace kzr::host {
namespace {

constexpr char kStorageLeadByte = '\xA5';

bool IsAcceptableLength(const void* bytes, int32_t length) {
  return length >= 0 && length <= kMaxStringLength && (bytes || length == 0);
}

}  // namespace

// Returns a new string with one lock for the caller, or NULL for an unacceptable length or
// when memory runs out.
HostString* NewString(const void* bytes, int32_t length, uint32_t encoding, bool zeroAfter) {
  if (!IsAcceptableLength(bytes, length)) return nullptr;
  char* storage = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 2));
  if (!storage) return nullptr;
  storage[0] = kStorageLeadByte;
  if (length > 0) std::memcpy(storage + 1, bytes, static_cast<size_t>(length));
  storage[length + 1] = zeroAfter ? '\0' : kNotZeroAfterByte;
  HostString* record = NewStringRecord();
  if (!record) {
    std::free(storage);
    return nullptr;
  }
  auto* string = new (record) HostString{1, storage, length, length, encoding, zeroAfter ? 1u : 0u, 0};
  AddLiveString(string);
  return string;
}

// Adds one lock; NULL is ignored, anything not live is reported as a misuse of `caller`.
void AddStringLock(HostString* string, const char* caller) {
  if (CheckLiveString(string, caller)) ++string->lockCount;
}

// Drops one lock and retires the string with the last one; NULL is ignored, anything not live
// is reported as a misuse of `caller`.
void DropStringLock(HostString* string, const char* caller) {
  if (!CheckLiveString(string, caller)) return;
  if (--string->lockCount == 0) RetireString(string);
}

void LockString(HostString* string) { AddStringLock(string, "LockString"); }

void UnlockString(HostString* string) { DropStringLock(string, "UnlockString"); }

bool ReadStringText(const HostString* string, StringText* text) {
  if (string->length < 0 || string->length > string->textRoom) return false;
  *text = StringText{string->storage + 1, string->length};
  return true;
}

std::string StringBytes(const HostString* string) {
  StringText text;
  if (!IsLiveString(string) || !ReadStringText(string, &text)) return std::string();
  return std::string(text.bytes, static_cast<size_t>(text.length));
}

uint32_t StringEncoding(const HostString* string) { return IsLiveString(string) ? string->encoding : 0; }

int32_t StringLockCount(const HostString* string) { return IsLiveString(string) ? string->lockCount : 0; }

void ForgeStringLength(HostString* string, int32_t lengthField) {
  if (CheckLiveString(string, "ForgeStringLength")) string->length = lengthField;
}

}  // namespace kzr::host
