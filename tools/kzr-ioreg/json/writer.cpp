// The streaming JSON writer and its string escaping.
#include "json/writer.h"

#include <charconv>
#include <cstdio>

namespace kzr::ioreg {
namespace {

// Streams JSON text while keeping commas, colons and line ends right. Every value and key first
// passes BeforeValue, which decides on the comma from two pieces of state: the hasMembers_ stack,
// with one flag per open container, and afterKey_, set between a key and its value. Strings go
// through JsonStringLiteral, which replaces malformed UTF-8. Callers must pair Begin with End and
// give a key before each value in an object, since nothing here checks it.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct LeadByte {
  unsigned char first, last;          // the lead bytes of this row
  size_t length;                      // bytes of the whole sequence
  unsigned char secondLow, secondHigh;  // the allowed range of the second byte
};

// The well-formed UTF-8 sequences, by lead byte (no overlong forms, surrogates or values
// above U+10FFFF).
constexpr LeadByte kLeadBytes[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed multi-byte sequence at `at`, or 0 when there is none.
size_t MultiByteLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  for (const LeadByte& row : kLeadBytes) {
    if (!InRange(byte(0), row.first, row.last)) continue;
    // The length test comes first so that byte(1) is not read past the end of the text. The rows
    // do not overlap, so a failure in the matching row is final.
    if (text.size() - at < row.length || !InRange(byte(1), row.secondLow, row.secondHigh)) return 0;
    for (size_t i = 2; i < row.length; ++i) {
      if (!InRange(byte(i), 0x80, 0xBF)) return 0;
    }
    return row.length;
  }
  return 0;
}

// Appends the escape of an ASCII byte that JSON does not take as it is, or the byte itself.
void AppendAsciiByte(char byte, std::string& out) {
  switch (byte) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
  }
  if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    out += escape;
    return;
  }
  out += byte;
}

}  // namespace

std::string JsonStringLiteral(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  for (size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      AppendAsciiByte(text[at++], out);
    } else if (const size_t length = MultiByteLength(text, at)) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      // Only one byte is skipped, so valid text after a broken lead survives: C3 41 gives U+FFFD
      // and then "A".
      out.append(kReplacementCharacter);
      ++at;
    }
  }
  out += '"';
  return out;
}

// A value after a key takes no comma, as Key has already placed it. In {"a":1,"b":2} Key("a")
// finds the flag false and sets it, the 1 only clears afterKey_, and Key("b") writes the comma.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasMembers_.empty()) return;
  if (hasMembers_.back()) out_ << ',';
  hasMembers_.back() = true;
}

void JsonWriter::AfterScalar() {
  if (hasMembers_.empty()) out_ << '\n';
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  out_ << bracket;
  // Pushed after BeforeValue, which has to mark this container as a member of its parent and not
  // of itself.
  hasMembers_.push_back(false);
}

void JsonWriter::Close(char bracket) {
  hasMembers_.pop_back();
  out_ << bracket;
  if (hasMembers_.empty()) out_ << '\n';
}

void JsonWriter::BeginObject() { Open('{'); }
void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::BeginArray() { Open('['); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  out_ << JsonStringLiteral(key) << ':';
  // Set only after BeforeValue, which would otherwise take the key for a value and leave out its
  // comma.
  afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  out_ << JsonStringLiteral(text);
  AfterScalar();
}

void JsonWriter::Text(const std::optional<std::string>& text) {
  if (text) {
    String(*text);
  } else {
    Null();
  }
}

void JsonWriter::Integer(int64_t value) {
  BeforeValue();
  out_ << value;
  AfterScalar();
}

void JsonWriter::Real(double value) {
  char text[32];
  // The shortest form of a finite double has at most 24 characters, so the buffer suffices.
  // to_chars adds no terminator, hence the write by length.
  const auto written = std::to_chars(text, text + sizeof text, value);
  BeforeValue();
  out_.write(text, written.ptr - text);
  AfterScalar();
}

void JsonWriter::Boolean(bool value) {
  BeforeValue();
  out_ << (value ? "true" : "false");
  AfterScalar();
}

void JsonWriter::Null() {
  BeforeValue();
  out_ << "null";
  AfterScalar();
}

void JsonWriter::Raw(std::string_view json) {
  BeforeValue();
  out_ << json;
}

}  // namespace kzr::ioreg
