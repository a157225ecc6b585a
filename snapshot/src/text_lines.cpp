// Splitting a text snapshot into numbered lines, unescaping text saved from a web page.
#include "text_lines.h"

#include "utf8_text.h"

#include <cstdlib>

namespace kzr::snapshot {

namespace {

// Hands out a text's lines one by one as views, without copying them. The constructor drops the
// byte-order mark and, for text saved from a web page, replaces the references in the whole text
// once; Next then cuts line after line off rest_. The views point into the caller's bytes or into
// unescaped_, so they last only as long as the one they came from.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct NamedEntity {
  std::string_view name;
  char character;
};
constexpr NamedEntity kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};

// A numeric character reference ("&#228;", "&#xE4;") at the start of `text`: its length, or 0.
size_t NumericEntity(std::string_view text, std::string& out) {
  const bool hex = text.size() > 3 && (text[2] == 'x' || text[2] == 'X');
  const size_t digits = hex ? 3 : 2;
  const size_t end = text.find(';');
  // Allows seven digits at most, enough for the largest code point in decimal, 1114111.
  if (text.substr(0, 2) != "&#" || end == std::string_view::npos || end == digits || end > digits + 7) return 0;
  const std::string number(text.substr(digits, end - digits));
  char* stop = nullptr;
  const unsigned long code = std::strtoul(number.c_str(), &stop, hex ? 16 : 10);
  // Refuses a number with other characters behind it, zero, values past Unicode's end and the
  // surrogates, which are no characters by themselves.
  if (*stop != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  AppendUtf8(out, static_cast<char32_t>(code));
  return end + 1;
}

// The text with every character reference replaced by its character; others are left as they are.
std::string Unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // One pass, and its output is not read again: "&amp;lt;" becomes "&lt;", not "<".
  for (size_t at = 0; at < text.size();) {
    if (text[at] != '&') {
      out += text[at++];
      continue;
    }
    const std::string_view rest = text.substr(at);
    size_t length = NumericEntity(rest, out);
    for (const NamedEntity& entity : kEntities) {
      if (length == 0 && rest.substr(0, entity.name.size()) == entity.name) {
        out += entity.character;
        length = entity.name.size();
      }
    }
    // An "&" that starts no known reference is copied as it is; length is still 0, so the next
    // line moves no further.
    if (length == 0) out += text[at++];
    at += length;
  }
  return out;
}

}  // namespace

TextLines::TextLines(std::string_view bytes, bool unescape) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  // Only an escaped class mark shows a web page's text; without it, an "&amp;" in a property is
  // left alone.
  if (unescape && bytes.find("&lt;class ") != std::string_view::npos) {
    unescaped_ = Unescaped(bytes);
    bytes = unescaped_;
  }
  rest_ = bytes;
}

bool TextLines::Next(TextLine& line) {
  if (rest_.empty()) return false;
  restBeforeLast_ = rest_;
  const size_t end = rest_.find('\n');
  line.ended = end != std::string_view::npos;
  line.text = rest_.substr(0, end);
  rest_.remove_prefix(line.ended ? end + 1 : rest_.size());
  if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
  line.number = ++number_;
  return true;
}

void TextLines::Unread() {
  rest_ = restBeforeLast_;
  --number_;
}

TextLine FirstNonBlankLine(std::string_view bytes) {
  // Without unescaping, the returned view points into the caller's bytes and so outlives this
  // local object.
  TextLines lines(bytes, false);
  TextLine line;
  while (lines.Next(line)) {
    if (line.text.find_first_not_of(" \t") != std::string_view::npos) return line;
  }
  return TextLine{{}, 0, true};
}

}  // namespace kzr::snapshot
