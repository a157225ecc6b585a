// The string entry points and their table for the resolver.
#include <string>

#include "host_state.h"
#include "host_string.h"
#include "misuse.h"
#include "string_books.h"
#include "string_data.h"
#include "string_entries.h"
#include "text_conversion.h"

namespace kzr::host {
namespace {

// The text of `string` converted into `encoding`; false for NULL, a string that is not live
// (reported under `caller`), a forged length, or text that does not convert.
bool ConvertedText(const HostString* string, uint32_t encoding, const char* caller, std::string* converted) {
  StringText text;
  return CheckLiveString(string, caller) && ReadStringText(string, &text) &&
         ConvertText(text, string->encoding, encoding, converted);
}

}  // namespace

HostString* BuildStringEntry(const void* bytes, int32_t length) {
  if (EnterCall("REALBuildString")) return nullptr;
  return NewString(bytes, length, kEncodingUnspecified, BuiltStringsEndInZero());
}

HostString* BuildStringWithEncodingEntry(const void* bytes, int32_t length, uint32_t encoding) {
  if (EnterCall("REALBuildStringWithEncoding")) return nullptr;
  return NewString(bytes, length, encoding, BuiltStringsEndInZero());
}

void SetStringEncodingEntry(HostString* string, uint32_t encoding) {
  if (EnterCall("REALSetStringEncoding", string)) return;
  if (RefusedNil(string, "REALSetStringEncoding", "a host string")) return;
  if (CheckLiveString(string, "REALSetStringEncoding")) string->encoding = encoding;
}

uint32_t GetStringEncodingEntry(HostString* string) {
  if (EnterCall("REALGetStringEncoding", string)) return 0;
  if (RefusedNil(string, "REALGetStringEncoding", "a host string")) return 0;
  return CheckLiveString(string, "REALGetStringEncoding") ? string->encoding : 0;
}

// Takes NULL, giving NULL: plug-ins hand it a build's result unchecked.
HostString* ConvertStringEntry(HostString* string, uint32_t encoding) {
  if (EnterCall("REALConvertString", string)) return nullptr;
  std::string converted;
  if (!ConvertedText(string, encoding, "REALConvertString", &converted)) return nullptr;
  return NewString(converted.data(), static_cast<int32_t>(converted.size()), encoding, string->zeroAfter != 0);
}

// Hands over a host-owned buffer in `record` when it returns true.
uint8_t GetStringDataEntry(HostString* string, uint32_t encoding, StringDataRecord* record) {
  if (EnterCall("PluginGetStringData", string) || !record) return 0;
  if (RefusedNil(string, "PluginGetStringData", "a host string")) return 0;
  std::string converted;
  if (!ConvertedText(string, encoding, "PluginGetStringData", &converted)) return 0;
  return HandOutStringData(record, converted, string->zeroAfter != 0, "PluginGetStringData") ? 1 : 0;
}

// Frees the buffer handed over in `record`.
void DisposeStringDataEntry(StringDataRecord* record) {
  if (EnterCall("PluginDisposeStringData", record) || !record) return;
  TakeBackStringData(record, "PluginDisposeStringData");
}

// Adds one lock to `string`.
void LockStringEntry(HostString* string) {
  if (EnterCall("REALLockString", string)) return;
  AddStringLock(string, "REALLockString");
}

// Drops one lock from `string`, freeing it with the last.
void UnlockStringEntry(HostString* string) {
  if (EnterCall("REALUnlockString", string)) return;
  DropStringLock(string, "REALUnlockString");
}

const EntryPoint kStringEntryPoints[] = {
    {"REALBuildString", reinterpret_cast<void*>(&BuildStringEntry)},
    {"REALBuildStringWithEncoding", reinterpret_cast<void*>(&BuildStringWithEncodingEntry)},
    {"REALSetStringEncoding", reinterpret_cast<void*>(&SetStringEncodingEntry)},
    {"REALGetStringEncoding", reinterpret_cast<void*>(&GetStringEncodingEntry)},
    {"REALConvertString", reinterpret_cast<void*>(&ConvertStringEntry)},
    {"PluginGetStringData", reinterpret_cast<void*>(&GetStringDataEntry)},
    {"PluginDisposeStringData", reinterpret_cast<void*>(&DisposeStringDataEntry)},
    {"REALLockString", reinterpret_cast<void*>(&LockStringEntry)},
    {"REALUnlockString", reinterpret_cast<void*>(&UnlockStringEntry)},
};
const size_t kStringEntryPointCount = sizeof(kStringEntryPoints) / sizeof(kStringEntryPoints[0]);

}  // namespace kzr::host
