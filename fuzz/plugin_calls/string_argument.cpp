// Making the string arguments of plugin_calls_fuzz through the host's NewString.
#include "plugin_calls/string_argument.h"

#include <cstdio>

#include "strings/host_string.h"

namespace kzr::fuzz {
namespace {

// Turns script bytes into one host string argument plus the text that shows it in the trace.
// Flags, length and text are read before nil is decided, so a nil argument uses up its text bytes
// too. The low three flag bits index this table, whose eight entries leave no value out of range.
constexpr uint32_t kEncodings[8] = {host::kEncodingASCII,      host::kEncodingUTF8,   host::kEncodingMacRoman,
                                    host::kEncodingISOLatin1,  host::kEncodingUTF16,  host::kEncodingUTF32,
                                    host::kEncodingWindowsLatin1, host::kEncodingUnspecified};
constexpr uint8_t kNoZeroAfter = 0x08;
constexpr uint8_t kNil = 0x10;

// The text with every byte outside printable ASCII as \xNN.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (unsigned char byte : text) {
    // Backslash and quote are escaped too, so a \x in the trace can only stand for an escaped
    // byte.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
      escaped += static_cast<char>(byte);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      escaped += hex;
    }
  }
  return escaped;
}

}  // namespace

host::Value ReadStringArgument(ByteScript& script, std::string& described) {
  const uint8_t flags = script.Byte();
  const size_t length = script.Byte();
  const std::string_view text = script.Bytes(length);
  if (flags & kNil) {
    described = "nil";
    return host::Value::Nil();
  }
  // Flags 0x0B, for example, pick entry 3 (ISOLatin1) and, through bit 3, no zero after the text.
  const uint32_t encoding = kEncodings[flags & 0x07];
  const bool zeroAfter = (flags & kNoZeroAfter) == 0;
  char tag[40];
  std::snprintf(tag, sizeof tag, " (0x%X%s)", encoding, zeroAfter ? "" : ", no zero after");
  described = "\"" + Escaped(text) + "\"" + tag;
  host::HostString* made = host::NewString(text.data(), static_cast<int32_t>(text.size()), encoding, zeroAfter);
  return host::Value::String(host::StringRef::Adopt(made));
}

}  // namespace kzr::fuzz
