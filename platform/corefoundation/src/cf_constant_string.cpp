// The strings behind CFSTR("..."): one static string per text, made on first use, never freed
// and not counted live.
#include <cstring>
#include <unordered_map>

#include "calls.h"
#include "cf_string.h"
#include "text_encodings.h"

namespace {

// Made on first use and never destroyed: the strings outlive every caller.
std::unordered_map<std::string, CFStringRef>& ConstantStrings() {
  static auto* strings = new std::unordered_map<std::string, CFStringRef>;
  return *strings;
}

}  // namespace

extern "C" {

// Returns the static string of the UTF-8 text `cString` (no retain to balance); NULL for no text
// or text that is not UTF-8.
CFStringRef __CFStringMakeConstantString(const char* cString) {
  KZR_CF_CALL();
  if (!cString) return nullptr;
  auto [slot, isNew] = ConstantStrings().try_emplace(cString, nullptr);
  if (!isNew) return slot->second;
  std::u16string text;
  if (kzr::cf::DecodeText(reinterpret_cast<const UInt8*>(cString), std::strlen(cString), kCFStringEncodingUTF8, false,
                          &text)) {
    slot->second = kzr::cf::NewObject<__CFString>(kzr::cf::kStaticObject, std::move(text));
  }
  return slot->second;
}

}  // extern "C"
