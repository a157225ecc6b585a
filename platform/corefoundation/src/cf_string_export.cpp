// Reading a CFString out as bytes: into a bounded C string buffer in any supported encoding, as
// a pointer to its ASCII text, and the buffer size an encoding may need.
#include <algorithm>
#include <climits>
#include <cstring>

#include "calls.h"
#include "cf_string.h"
#include "text_encodings.h"

namespace {

// Encodings in which ASCII text is its own C string.
bool ExtendsASCII(CFStringEncoding encoding) { return kzr::cf::EncodingUnitSize(encoding) == 1; }

bool IsAscii(const std::u16string& text) {
  return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
}

// Writes the text, which is all ASCII, and its terminator into the 8-bit buffer, as the real
// framework copies such text without transcoding; false, untouched, when that does not fit.
bool CopyAsciiText(const std::u16string& text, char* buffer, CFIndex bufferSize) {
  const size_t length = text.size();
  if (length + 1 > static_cast<size_t>(bufferSize)) return false;
  const char16_t* units = text.data();
  for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<char>(units[i]);
  buffer[length] = '\0';
  return true;
}

}  // namespace

extern "C" {

// Writes the text and a zero code unit of the encoding (one byte for 8-bit encodings); false,
// with the buffer untouched, when that does not fit in `bufferSize` bytes or the text cannot be
// represented in the encoding.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  KZR_CF_FAILABLE_CALL(false);
  const __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  if (!live || !buffer || bufferSize <= 0) return false;
  if (ExtendsASCII(encoding) && IsAscii(live->text)) return CopyAsciiText(live->text, buffer, bufferSize);
  std::string bytes;
  if (!kzr::cf::EncodeText(live->text, encoding, &bytes)) return false;
  size_t terminator = kzr::cf::EncodingUnitSize(encoding);
  if (bytes.size() + terminator > static_cast<size_t>(bufferSize)) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  std::memset(buffer + bytes.size(), 0, terminator);
  return true;
}

// Returns the string's own ASCII text (valid while the string lives and is unchanged) for 8-bit
// encodings; NULL for text beyond ASCII and for other encodings.
const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding) {
  KZR_CF_FAILABLE_CALL(nullptr);
  __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  return live && ExtendsASCII(encoding) ? live->AsciiText() : nullptr;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  KZR_CF_CALL();
  size_t perUnit = kzr::cf::MaxBytesPerUTF16Unit(encoding);
  if (length < 0 || perUnit == 0 || static_cast<size_t>(length) > LONG_MAX / perUnit) return kCFNotFound;
  return static_cast<CFIndex>(length * perUnit);
}

}  // extern "C"
