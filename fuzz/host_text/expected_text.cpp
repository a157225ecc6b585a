// The reader's text by encoding and host version (expected_text.h).
#include "host_text/expected_text.h"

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

bool IsUTF8(const std::string& text) { return ConvertedToUTF8(text, host::kEncodingUTF8) == text; }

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
