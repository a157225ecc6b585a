// Converting between UTF-8 and big-endian UTF-16, making text valid UTF-8, and reading Mac OS
// Roman text.
#include "utf8_text.h"

#include <standin/mac_roman.h>

#include <algorithm>
#include <cstdint>

namespace kzr::snapshot {

namespace {

// Converts text one code point at a time: NextUtf8 or a pair of UTF-16 units gives the code, and
// AppendUtf8 or AppendUtf16 writes it. Malformed input raises no error, because each piece that
// cannot be decoded becomes this replacement character and reading goes on after it. ValidUtf8
// repairs text by the same route, decoding it and encoding it again as UTF-8.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::string& out, char32_t code) {
  auto unit = [&out](uint32_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
  };
  if (code < 0x10000) {
    unit(code);
  } else {
    // Codes above U+FFFF take two units. U+1F600 less 0x10000 is 0xF600, whose upper ten bits
    // (0x3D) give 0xD83D and lower ten (0x200) give 0xDE00.
    unit(0xD800 + ((code - 0x10000) >> 10));
    unit(0xDC00 + ((code - 0x10000) & 0x3FF));
  }
}

// Decodes one UTF-8 sequence at `i` and advances past it; invalid input gives U+FFFD and, where
// `valid` is given, sets it false.
char32_t NextUtf8(std::string_view text, size_t& i, bool* valid = nullptr) {
  const auto invalid = [valid] {
    if (valid) *valid = false;
    return kReplacement;
  };
  const uint8_t lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF5) return invalid();
  char32_t code = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return invalid();
    code = (code << 6) | (static_cast<uint8_t>(text[i++]) & 0x3F);
  }
  const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return invalid();
  return code;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf16BigEndianToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Rounds down, so an odd last byte is ignored.
  const size_t units = bytes.size() / 2;
  auto unitAt = [&bytes](size_t i) {
    return static_cast<char32_t>((static_cast<uint8_t>(bytes[2 * i]) << 8) | static_cast<uint8_t>(bytes[2 * i + 1]));
  };
  for (size_t i = 0; i < units; ++i) {
    char32_t code = unitAt(i);
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) < 0xE000) {
      // `++i` takes the low surrogate along with the high one. 0xD83D 0xDE00 gives 0x10000 +
      // 0xF400 + 0x200, which is U+1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (unitAt(++i) - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::string Utf8ToUtf16BigEndian(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size();) AppendUtf16(out, NextUtf8(text, i));
  return out;
}

std::string ValidUtf8(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) AppendUtf8(out, NextUtf8(text, i));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  bool valid = true;
  for (size_t i = 0; i < text.size() && valid;) NextUtf8(text, i, &valid);
  return valid;
}

std::string MacRomanToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    const uint8_t byte = static_cast<uint8_t>(c);
    AppendUtf8(out, byte < 0x80 ? byte : kzr::standin::kMacRomanUpperHalf[byte - 0x80]);
  }
  return out;
}

std::string_view WithoutCutCharacter(std::string_view text) {
  for (size_t back = 1; back <= std::min<size_t>(3, text.size()); ++back) {
    const uint8_t byte = static_cast<uint8_t>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a character
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? text.substr(0, text.size() - back) : text;
  }
  return text;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<uint8_t>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace kzr::snapshot
