// Escaping JSON for a script element, byte by byte, holding back the first two bytes of a
// possible line or paragraph separator until the third byte shows what they are.
#include "page/script_data_stream.h"

namespace kzr::ioreg {
namespace {

constexpr char kSeparatorLead[] = "\xE2\x80";  // U+2028 is E2 80 A8, U+2029 is E2 80 A9

// The escape of an ASCII byte that must not stand as it is, or null.
const char* AsciiEscape(char byte) {
  switch (byte) {
    case '<': return "\\u003c";
    case '>': return "\\u003e";
    case '&': return "\\u0026";
  }
  return nullptr;
}

}  // namespace

ScriptDataBuffer::~ScriptDataBuffer() { FlushHeld(); }

void ScriptDataBuffer::Write(const std::string& text) {
  const auto size = static_cast<std::streamsize>(text.size());
  if (target_->sputn(text.data(), size) != size) failed_ = true;
}

void ScriptDataBuffer::FlushHeld() {
  if (held_.empty()) return;
  std::string held;
  held.swap(held_);
  Write(held);
}

void ScriptDataBuffer::Put(char byte) {
  if (held_.size() == 2 && (byte == '\xA8' || byte == '\xA9')) {
    held_.clear();
    Write(byte == '\xA8' ? "\\u2028" : "\\u2029");
    return;
  }
  if (!held_.empty() && byte == kSeparatorLead[held_.size()]) {
    held_ += byte;
    return;
  }
  FlushHeld();
  if (byte == kSeparatorLead[0]) {
    held_ += byte;
  } else if (const char* escape = AsciiEscape(byte)) {
    Write(escape);
  } else if (target_->sputc(byte) == traits_type::eof()) {
    failed_ = true;
  }
}

ScriptDataBuffer::int_type ScriptDataBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  Put(traits_type::to_char_type(c));
  return failed_ ? traits_type::eof() : c;
}

// Runs of bytes that need no escape go to the target in one piece.
std::streamsize ScriptDataBuffer::xsputn(const char* text, std::streamsize count) {
  std::streamsize done = 0;
  while (done < count && !failed_) {
    std::streamsize plain = done;
    if (held_.empty()) {
      while (plain < count && text[plain] != kSeparatorLead[0] && AsciiEscape(text[plain]) == nullptr) ++plain;
    }
    if (plain > done && target_->sputn(text + done, plain - done) != plain - done) failed_ = true;
    if (plain < count) Put(text[plain++]);
    done = plain;
  }
  return failed_ ? 0 : count;
}

// Bytes held back stay held: they are written once the next byte (or the end) decides them.
int ScriptDataBuffer::sync() { return failed_ || target_->pubsync() != 0 ? -1 : 0; }

}  // namespace kzr::ioreg
