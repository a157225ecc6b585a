// Writing the page: the head with its policy and style, the body's markup, the data, the script.
#include "page/html_page_writer.h"

#include <array>
#include <cstdint>

#include "page/assets.h"
#include "page/data_writer.h"
#include "page/script_data_stream.h"

namespace kzr::ioreg {
namespace {

// Writes the registry page as one HTML document: head, body markup, data and script, in that
// order. The head's policy admits the style and the script by their SHA-256 digests, which
// Sha256Source turns from hex into the base64 form that the policy takes. The data goes through an
// escaping buffer on its way to the same output.
constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return digit - 'A' + 10;
}

std::string Base64(const std::string& bytes) {
  std::string out;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - at);
    uint32_t group = 0;
    for (size_t i = 0; i < 3; ++i) group = group << 8 | (i < count ? static_cast<uint8_t>(bytes[at + i]) : 0);
    // A group of count bytes fills count + 1 digits and the rest is padding: the single byte 0x4D
    // gives the indexes 19 and 16, so "TQ==". A 32-byte digest ends in one "=".
    for (size_t i = 0; i < 4; ++i) out += i <= count ? kBase64Digits[group >> (18 - 6 * i) & 0x3F] : '=';
  }
  return out;
}

void WriteHead(std::ostream& out) {
  // The digests cover the exact text between the tags, so even a line break added around
  // kPageStyle or kPageScript would make the browser refuse it. The policy comes before the style
  // because a meta policy does not govern what precedes it.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "
      << Sha256Source(kPageScriptSha256) << "; style-src " << Sha256Source(kPageStyleSha256)
      << "; base-uri 'none'; form-action 'none'\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<meta name=\"color-scheme\" content=\"light dark\">\n"
      << "<title>I/O Registry</title>\n<style>" << kPageStyle << "</style>\n</head>\n";
}

}  // namespace

std::string Sha256Source(std::string_view hexDigest) {
  std::string bytes;
  for (size_t at = 0; at + 1 < hexDigest.size(); at += 2) {
    bytes += static_cast<char>(HexValue(hexDigest[at]) << 4 | HexValue(hexDigest[at + 1]));
  }
  return "'sha256-" + Base64(bytes) + "'";
}

void WriteHtmlPage(RegistryReader& reader, const std::string& title, std::ostream& out) {
  WriteHead(out);
  out << "<body>\n" << kPageBody << "<script type=\"application/json\" id=\"registry-data\">";
  {
    ScriptDataBuffer escaped(out.rdbuf());
    std::ostream data(&escaped);
    JsonWriter json(data);
    WritePageData(reader, title, json);
    // The inner stream has its own error state, so a failed write has to be carried over for the
    // caller to see it on out.
    if (!data) out.setstate(std::ios::badbit);
  }
  out << "</script>\n<script>" << kPageScript << "</script>\n</body>\n</html>\n";
}

}  // namespace kzr::ioreg
