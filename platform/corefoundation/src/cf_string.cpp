// CFString: making strings from C strings, bytes and characters in the supported encodings,
// copies, and reading their length and characters.
#include "cf_string.h"

#include <algorithm>
#include <cstring>

#include "calls.h"
#include "ranges.h"
#include "text_encodings.h"
#include "type_ids.h"

namespace {

bool StringsEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  return static_cast<const __CFString*>(a)->text == static_cast<const __CFString*>(b)->text;
}

CFHashCode HashString(const kzr::cf::Object* object) { return static_cast<const __CFString*>(object)->TextHash(); }

// Bytes of a C string in an encoding whose code units are `unitSize` bytes: up to the first unit
// that is all zero.
size_t CStringByteLength(const char* cString, size_t unitSize) {
  if (unitSize == 1) return strlen(cString);
  size_t length = 0;
  while (std::any_of(cString + length, cString + length + unitSize, [](char byte) { return byte != 0; })) {
    length += unitSize;
  }
  return length;
}

// Returns a new string the caller owns holding the decoded bytes; null for text that is not valid
// in the encoding.
CFStringRef NewDecodedString(const UInt8* bytes, size_t length, CFStringEncoding encoding, bool external) {
  std::u16string text;
  if (!kzr::cf::DecodeText(bytes, length, encoding, external, &text)) return nullptr;
  return kzr::cf::NewObject<__CFString>(0, std::move(text));
}

}  // namespace

const kzr::cf::TypeClass __CFString::kClass =
    kzr::cf::MakeTypeClass<__CFString>(kzr::cf::kStringTypeID, "CFString", StringsEqual, HashString);

void __CFString::Finalize() {
  std::u16string().swap(text);
  std::string().swap(asciiText_);
}

void __CFString::ReplaceText(std::u16string replacement) {
  text = std::move(replacement);
  ascii_ = Ascii::kUnknown;
  asciiText_.clear();
  hashed_ = false;
}

CFHashCode __CFString::TextHash() const {
  if (!hashed_) {
    uint32_t hash = 2166136261u;
    for (char16_t unit : text) hash = (hash ^ unit) * 16777619u;
    hash_ = hash;
    hashed_ = true;
  }
  return hash_;
}

const char* __CFString::AsciiText() {
  if (ascii_ == Ascii::kUnknown) {
    bool allAscii = std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
    ascii_ = allAscii ? Ascii::kYes : Ascii::kNo;
    if (allAscii) asciiText_.assign(text.begin(), text.end());
  }
  return ascii_ == Ascii::kYes ? asciiText_.c_str() : nullptr;
}

namespace kzr::cf {

__CFString* CopyString(__CFString* string) {
  if (string->Is(kMutableObject)) return NewObject<__CFString>(0, string->text);
  Retain(string);
  return string;
}

}  // namespace kzr::cf

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFStringGetTypeID, kzr::cf::kStringTypeID)

// Returns a new string the caller owns; NULL for no text or text not valid in the encoding.
CFStringRef CFStringCreateWithCString(CFAllocatorRef, const char* cString, CFStringEncoding encoding) {
  KZR_CF_FAILABLE_CALL(nullptr);
  size_t unitSize = kzr::cf::EncodingUnitSize(encoding);
  if (!cString || unitSize == 0) return nullptr;
  return NewDecodedString(reinterpret_cast<const UInt8*>(cString), CStringByteLength(cString, unitSize), encoding,
                          false);
}

// Returns a new string the caller owns; NULL for bad arguments or bytes not valid in the encoding.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex numBytes, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (numBytes < 0 || (!bytes && numBytes > 0)) return nullptr;
  return NewDecodedString(bytes, static_cast<size_t>(numBytes), encoding, isExternalRepresentation);
}

// Returns a new string the caller owns; NULL for bad arguments.
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef, const UniChar* chars, CFIndex numChars) {
  KZR_CF_FAILABLE_CALL(nullptr);
  if (numChars < 0 || (!chars && numChars > 0)) return nullptr;
  std::u16string text(reinterpret_cast<const char16_t*>(chars), reinterpret_cast<const char16_t*>(chars) + numChars);
  return kzr::cf::NewObject<__CFString>(0, std::move(text));
}

// Returns an immutable string the caller owns: `string` itself retained when it is immutable.
CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
  KZR_CF_FAILABLE_CALL(nullptr);
  __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  return live ? kzr::cf::CopyString(live) : nullptr;
}

// Returns a new mutable string the caller owns; `maxLength` (0: no limit) is not enforced.
CFMutableStringRef CFStringCreateMutableCopy(CFAllocatorRef, CFIndex maxLength, CFStringRef string) {
  KZR_CF_FAILABLE_CALL(nullptr);
  __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  if (!live || maxLength < 0) return nullptr;
  return kzr::cf::NewObject<__CFString>(kzr::cf::kMutableObject, live->text);
}

CFIndex CFStringGetLength(CFStringRef string) {
  KZR_CF_CALL();
  const __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  return live ? static_cast<CFIndex>(live->text.size()) : 0;
}

UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index) {
  KZR_CF_CALL();
  const __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  if (!live || !kzr::cf::IndexInside(index, live->text.size(), live, __func__)) return 0;
  return live->text[index];
}

void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  KZR_CF_CALL();
  const __CFString* live = kzr::cf::Use<__CFString>(string, __func__);
  if (!live || !kzr::cf::RangeInside(range, live->text.size(), live, __func__)) return;
  if (!buffer && range.length > 0) {
    kzr::cf::ReportMisuse(__func__, live, "NULL buffer");
    return;
  }
  std::copy_n(live->text.begin() + range.location, range.length, buffer);
}

}  // extern "C"
