// Host strings from bytes in a stated encoding: the choice of route by encoding and host
// version, the ASCII test of the single-byte encodings, and the 16-bit route.
#include "text/unicode_strings.h"

#include <cstdint>

#include "frame/exception_translation.h"
#include "frame/host_calls.h"
#include "frame/plugin_globals.h"
#include "text/ascii_bytes.h"
#include "text/host_string_routes.h"
#include "text/owned_blocks.h"
#include "text/utf32_text.h"

namespace {

// The single-byte encodings whose pure-ASCII text is tagged ASCII instead.
bool TakesASCIITest(uint32_t encoding) {
  switch (encoding) {
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1:
    case kTextEncodingUnknown:
      return true;
    default:
      return false;
  }
}

// Returns a new host string the caller owns, or NULL; the length is already checked.
REALstring BuildByEncoding(const void* data, int32_t length, uint32_t encoding) {
  switch (encoding) {
    case kCFStringEncodingUnicode:
      return REALBuildUnicodeStringUTF16(data, length);
    case kCFStringEncodingUTF32:
      return BuildUTF32String(data, length);
    default:
      if (TakesASCIITest(encoding) && AllBytesASCII(data, length)) encoding = kCFStringEncodingASCII;
      return BuildTaggedString(data, length, encoding);
  }
}

}  // namespace

REALstring REALBuildUnicodeString(const void* data, long long byteLength, unsigned long encoding) {
  if (data == nullptr || byteLength < 1 || byteLength > INT32_MAX) return nullptr;
  const auto length = static_cast<int32_t>(byteLength);
  return RunUnderExceptionLadder(
      [&] { return BuildByEncoding(data, length, static_cast<uint32_t>(encoding)); });
}

// Returns a new UTF-8 host string the caller owns; the untagged copy of older hosts is unlocked here.
REALstring REALBuildUnicodeStringUTF16(const void* data, long long byteLength) {
  const auto length = static_cast<int32_t>(byteLength);
  if (rbversion_rbversion >= kHostVersionWideText) {
    return BuildStringAsUTF8(data, length, kCFStringEncodingUnicode);
  }
  OwnedHostString tagged(BuildTaggedString(data, length, kCFStringEncodingUnicode));
  if (tagged == nullptr) return nullptr;
  return REALConvertString(tagged.get(), kCFStringEncodingUTF8);
}
