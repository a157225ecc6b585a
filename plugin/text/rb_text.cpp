// The host string reader: the ASCII shortcut and the Mac Roman rebuild at construction, the
// UTF-8 text by host version on the first GetUTF8 call, and a terminated copy (in the reader for
// short text, on the heap for longer) when the text is not followed by a zero byte.
#include "text/rb_text.h"

#include <CoreFoundation/CoreFoundation.h>

#include <cstdlib>
#include <cstring>

#include "frame/host_calls.h"
#include "frame/plugin_globals.h"
#include "text/ascii_bytes.h"
#include "text/host_string_record.h"
#include "text/unicode_strings.h"

namespace {

// The text of every empty reader, shared and read-only.
constexpr char EmptyBufferUInt8[4] = {};

// Encodings whose pure-ASCII text is used where it lies. 0, what a host without
// "REALGetStringEncoding" answers, is Mac Roman and so among them.
bool IsByteEncoding(uint32_t encoding) {
  switch (encoding) {
    case kCFStringEncodingMacRoman:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1:
    case kCFStringEncodingASCII:
    case kCFStringEncodingUTF8:
      return true;
    default:
      return false;
  }
}

// Locks `string` for the scan of its bytes and gives that lock up afterwards (none taken, none
// given up, on a host without "REALLockString").
bool PassesASCIITest(REALstring string) {
  const bool locked = REALLockString(string);
  const HostTextBytes text = ReadHostStringText(string);
  const bool ascii = AllBytesASCII(text.bytes, text.length);
  if (locked) REALUnlockString(string);
  return ascii;
}

}  // namespace

rbText::rbText(REALstring text) : text_(EmptyBufferUInt8) {
  if (text == nullptr) return;
  ownsHeld_ = REALLockString(text);
  held_ = text;
  length_ = kNotComputed;
  const uint32_t encoding = REALGetStringEncoding(held_);
  if (IsByteEncoding(encoding)) {
    ShareHeldTextIfASCII();
  } else if (encoding == kTextEncodingUnknown && !ShareHeldTextIfASCII()) {
    RebuildAsMacRoman();
    ShareHeldTextIfASCII();
  }
}

rbText::~rbText() {
  if (ownsHeld_) REALUnlockString(held_);
  REALUnlockString(converted_);
  if (holdsStringData_) REALDisposeStringData(&stringData_);
  std::free(copy_);
}

const char* rbText::GetUTF8() {
  if (length_ == kNotComputed) ComputeUTF8();
  TerminateText();
  return text_;
}

// Uses the held string's own storage when its text is pure ASCII; true when it did.
bool rbText::ShareHeldTextIfASCII() {
  if (held_ == nullptr || !PassesASCIITest(held_)) return false;
  const HostTextBytes text = ReadHostStringText(held_);
  UseText(text.bytes, text.length);
  return true;
}

// Replaces the held string by a Mac Roman string of its bytes, whose lock the reader takes over;
// the previous one is given up at once, and no string is held when the host makes none.
void rbText::RebuildAsMacRoman() {
  const HostTextBytes text = ReadHostStringText(held_);
  REALstring rebuilt = REALBuildUnicodeString(text.bytes, text.length, kCFStringEncodingMacRoman);
  if (ownsHeld_) REALUnlockString(held_);
  held_ = rebuilt;
  ownsHeld_ = rebuilt != nullptr;
}

void rbText::ComputeUTF8() {
  UseText(nullptr, 0);
  if (held_ == nullptr) return;
  const uint32_t stored = ReadHostStringEncoding(held_);
  if (rbversion_rbversion < kHostVersionOpaqueObjects &&
      (stored == kCFStringEncodingUTF8 || stored == kCFStringEncodingASCII)) {
    const HostTextBytes text = ReadHostStringText(held_);
    UseText(text.bytes, text.length);
  } else if (rbversion_rbversion >= kHostVersionWideText) {
    ReadHostStringData();
  } else {
    ReadConvertedString();
  }
}

// Keeps the host's string-data record until the destructor hands it back.
void rbText::ReadHostStringData() {
  if (!REALGetStringData(held_, kCFStringEncodingUTF8, &stringData_)) return;
  holdsStringData_ = true;
  UseText(static_cast<const char*>(stringData_.data), stringData_.length);
}

// Keeps the lock of the host's UTF-8 conversion until the destructor.
void rbText::ReadConvertedString() {
  converted_ = REALConvertString(held_, kCFStringEncodingUTF8);
  if (converted_ == nullptr) return;
  const HostTextBytes text = ReadHostStringText(converted_);
  UseText(text.bytes, text.length);
}

// Copies text not followed by a zero byte, with four zero bytes after it: short text into the
// reader's own buffer, longer text into a zero-filled heap block of its length + 4, which the
// reader frees; the text becomes empty when no such block can be had.
void rbText::TerminateText() {
  if (text_[length_] == '\0') return;
  const long long size = static_cast<long long>(length_) + 4;
  char* copy = shortCopy_;
  if (size > kShortCopyBytes) {
    copy = size <= INT32_MAX ? static_cast<char*>(std::calloc(static_cast<size_t>(size), 1)) : nullptr;
    if (copy == nullptr) {
      UseText(nullptr, 0);
      return;
    }
    copy_ = copy;
  }
  std::memcpy(copy, text_, static_cast<size_t>(length_));
  std::memset(copy + length_, 0, 4);
  text_ = copy;
}

// Points the text at `length` bytes of `bytes`, or at the shared empty text when there are none.
void rbText::UseText(const char* bytes, int32_t length) {
  if (bytes == nullptr || length <= 0) {
    text_ = EmptyBufferUInt8;
    length_ = 0;
    return;
  }
  text_ = bytes;
  length_ = length;
}
