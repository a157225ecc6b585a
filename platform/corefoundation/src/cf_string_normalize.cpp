// CFStringNormalize: Unicode normalisation of a mutable string in forms D, KD, C and KC.
#include <utf8proc.h>

#include <cstdlib>

#include "calls.h"
#include "cf_string.h"
#include "text_encodings.h"

namespace {

// The options that select `form`; 0 for no normalisation form.
int NormalizationOptions(CFStringNormalizationForm form) {
  switch (form) {
    case kCFStringNormalizationFormD:
      return UTF8PROC_STABLE | UTF8PROC_DECOMPOSE;
    case kCFStringNormalizationFormKD:
      return UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT;
    case kCFStringNormalizationFormC:
      return UTF8PROC_STABLE | UTF8PROC_COMPOSE;
    case kCFStringNormalizationFormKC:
      return UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT;
  }
  return 0;
}

// The normalised text, or false when it cannot be had (a lone surrogate, no memory).
bool NormalizedText(const std::u16string& text, int options, std::u16string* normalized) {
  std::string utf8;
  if (!kzr::cf::EncodeText(text, kCFStringEncodingUTF8, &utf8)) return false;
  utf8proc_uint8_t* mapped = nullptr;
  utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                   &mapped, static_cast<utf8proc_option_t>(options));
  bool decoded =
      length >= 0 && kzr::cf::DecodeText(mapped, static_cast<size_t>(length), kCFStringEncodingUTF8, false, normalized);
  std::free(mapped);
  return decoded;
}

}  // namespace

extern "C" {

// Normalises the text in place; text that cannot be normalised (a lone surrogate) stays as it is.
void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form) {
  KZR_CF_CALL();
  __CFString* live = kzr::cf::UseMutable<__CFString>(string, __func__);
  int options = NormalizationOptions(form);
  std::u16string normalized;
  if (live && options && NormalizedText(live->text, options, &normalized)) live->ReplaceText(std::move(normalized));
}

}  // extern "C"
