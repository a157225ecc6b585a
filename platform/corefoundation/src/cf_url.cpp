// CFURL: making URLs from strings and bytes, their text and base, and their absolute form.
#include "cf_url.h"

#include <vector>

#include "calls.h"
#include "text_encodings.h"
#include "type_ids.h"

namespace {

bool URLsEqual(const kzr::cf::Object* a, const kzr::cf::Object* b) {
  const auto* first = static_cast<const __CFURL*>(a);
  const auto* second = static_cast<const __CFURL*>(b);
  if (!kzr::cf::Equal(first->string, second->string)) return false;
  if (!first->base || !second->base) return first->base == second->base;
  return kzr::cf::Equal(first->base, second->base);
}

CFHashCode HashURL(const kzr::cf::Object* object) { return kzr::cf::Hash(static_cast<const __CFURL*>(object)->string); }

// The UTF-8 text of a string; false when it cannot be encoded (a lone surrogate).
bool UTF8Of(const __CFString* string, std::string* text) {
  return kzr::cf::EncodeText(string->text, kCFStringEncodingUTF8, text);
}

// The base a new URL may be given: null, or a live URL (anything else is reported).
bool UsableBase(CFURLRef baseURL, const char* function, __CFURL** base) {
  *base = nullptr;
  if (!baseURL) return true;
  *base = kzr::cf::Use<__CFURL>(baseURL, function);
  return *base != nullptr;
}

}  // namespace

const kzr::cf::TypeClass __CFURL::kClass =
    kzr::cf::MakeTypeClass<__CFURL>(kzr::cf::kURLTypeID, "CFURL", URLsEqual, HashURL);

void __CFURL::Finalize() {
  kzr::cf::Release(string, "CFRelease");
  if (base) kzr::cf::Release(base, "CFRelease");
  base = nullptr;
}

namespace kzr::cf {

__CFString* NewStringFromUTF8(const std::string& bytes) {
  std::u16string text;
  if (!DecodeText(reinterpret_cast<const UInt8*>(bytes.data()), bytes.size(), kCFStringEncodingUTF8, false, &text)) {
    return nullptr;
  }
  return NewObject<__CFString>(0, std::move(text));
}

__CFURL* NewURL(const std::string& text, __CFURL* base) {
  UrlParts parts = SplitUrl(text);
  if (parts.scheme) base = nullptr;
  __CFString* string = NewStringFromUTF8(text);
  if (!string) return nullptr;
  __CFURL* url = NewObject<__CFURL>(0, string, base, std::move(parts));
  if (!url) {
    Release(string, "CFRelease");
    return nullptr;
  }
  if (base) Retain(base);
  return url;
}

UrlParts AbsoluteParts(const __CFURL* url) {
  std::vector<const __CFURL*> chain;
  for (const __CFURL* link = url; link; link = link->base) chain.push_back(link);
  UrlParts parts = chain.back()->parts;
  for (size_t i = chain.size() - 1; i-- > 0;) parts = ResolveReference(chain[i]->parts, parts);
  return parts;
}

}  // namespace kzr::cf

extern "C" {

KZR_CF_GET_TYPE_ID_FUNCTION(CFURLGetTypeID, kzr::cf::kURLTypeID)

// Returns a new URL the caller owns; NULL for text that holds characters a URL may not hold.
CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef URLString, CFURLRef baseURL) {
  KZR_CF_FAILABLE_CALL(nullptr);
  const __CFString* string = kzr::cf::Use<__CFString>(URLString, __func__);
  __CFURL* base = nullptr;
  std::string text;
  if (!string || !UsableBase(baseURL, __func__, &base) || !UTF8Of(string, &text) || !kzr::cf::IsUrlText(text)) {
    return nullptr;
  }
  return kzr::cf::NewURL(text, base);
}

// Returns a new URL the caller owns, characters a URL may not hold escaped in UTF-8; NULL for
// no bytes or bytes that are not valid in the encoding.
CFURLRef CFURLCreateWithBytes(CFAllocatorRef, const UInt8* URLBytes, CFIndex length, CFStringEncoding encoding,
                              CFURLRef baseURL) {
  KZR_CF_FAILABLE_CALL(nullptr);
  __CFURL* base = nullptr;
  std::u16string decoded;
  std::string text;
  if (!URLBytes || length <= 0 || !UsableBase(baseURL, __func__, &base) ||
      !kzr::cf::DecodeText(URLBytes, static_cast<size_t>(length), encoding, false, &decoded) ||
      !kzr::cf::EncodeText(decoded, kCFStringEncodingUTF8, &text)) {
    return nullptr;
  }
  return kzr::cf::NewURL(kzr::cf::EscapeForUrl(text), base);
}

// The URL's own text, relative to its base if it has one; valid while the URL lives.
CFStringRef CFURLGetString(CFURLRef url) {
  KZR_CF_CALL();
  const __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  return live ? live->string : nullptr;
}

CFURLRef CFURLGetBaseURL(CFURLRef url) {
  KZR_CF_CALL();
  const __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  return live ? live->base : nullptr;
}

// Returns a URL the caller owns: `url` itself retained when it has no base, else a new URL of
// its text resolved against its bases.
CFURLRef CFURLCopyAbsoluteURL(CFURLRef url) {
  KZR_CF_FAILABLE_CALL(nullptr);
  __CFURL* live = kzr::cf::Use<__CFURL>(url, __func__);
  if (!live) return nullptr;
  if (!live->base) {
    kzr::cf::Retain(live);
    return live;
  }
  return kzr::cf::NewURL(kzr::cf::JoinUrl(kzr::cf::AbsoluteParts(live)), nullptr);
}

}  // extern "C"
