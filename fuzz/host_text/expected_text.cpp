// The reader's text by encoding and host version (expected_text.h).
#include "host_text/expected_text.h"

#include <utf8proc.h>

#include "strings/host_string.h"
#include "strings/text_conversion.h"

namespace kzr::fuzz {
namespace {

bool IsASCII(const std::string& bytes) {
  for (unsigned char byte : bytes) {
    if (byte >= 0x80) return false;
  }
  return true;
}

bool IsByteEncoding(uint32_t encoding) {
  return encoding == host::kEncodingMacRoman || encoding == host::kEncodingISOLatin1 ||
         encoding == host::kEncodingWindowsLatin1 || encoding == host::kEncodingASCII || encoding == host::kEncodingUTF8;
}

// The host's conversion of `bytes` from `encoding` to UTF-8; "" where it has none.
std::string ConvertedToUTF8(const std::string& bytes, uint32_t encoding) {
  std::string converted;
  const host::StringText text{bytes.data(), static_cast<int32_t>(bytes.size())};
  return host::ConvertText(text, encoding, host::kEncodingUTF8, &converted) ? converted : "";
}

}  // namespace

std::string UpToZero(const std::string& text) { return text.substr(0, text.find('\0')); }

// Checked by the Unicode rules, not by the host's converter, which passes code points beyond
// U+10FFFF that no CFString takes.
bool IsUTF8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (utf8proc_ssize_t at = 0, left = static_cast<utf8proc_ssize_t>(text.size()); left > 0;) {
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t used = utf8proc_iterate(bytes + at, left, &codePoint);
    if (used <= 0) return false;
    at += used;
    left -= used;
  }
  return true;
}

std::string ExpectedReaderText(const std::string& bytes, uint32_t encoding, double hostVersion, bool readable) {
  if (!readable || bytes.empty()) return "";
  const bool ascii = IsASCII(bytes);
  if (ascii && (IsByteEncoding(encoding) || encoding == host::kEncodingUnspecified)) return UpToZero(bytes);
  if (encoding == host::kEncodingUnspecified) return UpToZero(ConvertedToUTF8(bytes, host::kEncodingMacRoman));
  if (hostVersion < 2017.0 && (encoding == host::kEncodingUTF8 || encoding == host::kEncodingASCII)) {
    return UpToZero(bytes);
  }
  return UpToZero(ConvertedToUTF8(bytes, encoding));
}

}  // namespace kzr::fuzz
