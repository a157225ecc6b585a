// Reading the property lines of `ioreg -l` text, with a parser over the value's text that
// takes in the following lines while a quoted text runs on.
#include "text_values.h"

#include "plist_values.h"
#include "snapshot_error.h"
#include "text_numbers.h"
#include "utf8_text.h"

#include <algorithm>
#include <cstdlib>

namespace kzr::snapshot {

namespace {

// Where a value stands, which decides what may follow a quoted text's closing quote and what
// ends a value.
enum class Context { kTop, kElement, kSetMember, kKey, kMember };

// Raised where a continuation line is clipped at ioreg's width.
struct LineClipped {};
// Raised where the file ends inside a text over several lines (what it shows of the line it
// ends inside is taken in).
struct TextCutOff {};
// Raised where a quoted text runs into the entry's next line: it was never closed.
struct TextNotClosed {};

// These characters cover decimal and hex integers, reals such as 1.5e+21, Yes and No. Token stops
// at the first other character, so the "," or ")" after an element is left for the caller to
// check.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-' || c == '_';
}

class TextValueParser {
 public:
  TextValueParser(std::string_view first, size_t line, const std::string& treeLine, const MoreLines& more, std::vector<TextQuirk>& quirks)
      : text_(first), line_(line), treeLine_(treeLine), more_(more), quirks_(quirks) {}

  // Refuses anything but blanks and tabs after the value, so `5 x` is an error and does not read
  // as 5.
  PropertyValue Top() {
    PropertyValue value = Value(Context::kTop, 0);
    if (text_.find_first_not_of(" \t", at_) != std::string::npos) Fail("unexpected text after the value");
    return value;
  }

  const std::string& Text() const { return text_; }

  // Text of the file as UTF-8: bytes that are not UTF-8 were printed in the Mac's own encoding.
  std::string TextOfBytes(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    Note(TextQuirk::kNotUtf8);
    return MacRomanToUtf8(bytes);
  }

 private:
  // Names the last line taken in, so a mistake after a text that ran over several lines is
  // reported where it stands and not where the property began.
  [[noreturn]] void Fail(const std::string& what) const { throw SnapshotError("line " + std::to_string(line_) + ": " + what); }

  // Raising at the end of the text is what stops the loops of Array, Dictionary and HexData when
  // their closing character never comes.
  char Peek() const {
    if (at_ >= text_.size()) Fail("the value ends early");
    return text_[at_];
  }

  void Expect(char wanted, const char* where) {
    if (Peek() != wanted) Fail(std::string("\"") + wanted + "\" expected " + where);
    ++at_;
  }

  // Takes the next line into the value; a line of the tree means the text was never closed.
  void TakeNextLine() {
    TextLine next;
    if (!more_(next)) throw TextCutOff{};
    if (IsTreeLine(next.text)) throw TextNotClosed{};
    text_ += '\n';
    text_ += next.text;
    line_ = next.number;
    if (!next.ended) throw TextCutOff{};
    if (!next.text.empty() && next.text.back() == '$') throw LineClipped{};
  }

  // A line of the entry's own drawing: its next property line or its closing "}".
  bool IsTreeLine(std::string_view line) const {
    if (line.substr(0, treeLine_.size()) == treeLine_) return line.size() > treeLine_.size() && line[treeLine_.size()] == '"';
    const std::string_view closing = std::string_view(treeLine_).substr(0, treeLine_.size() - std::min<size_t>(2, treeLine_.size()));
    const std::string_view rest = line.substr(std::min(closing.size(), line.size()));
    return line.substr(0, closing.size()) == closing && rest.substr(0, rest.find_last_not_of(" \t") + 1) == "}";
  }

  void Note(TextQuirk::Kind kind) { quirks_.push_back({kind, line_}); }

  // Whether the character at `at` may follow a whole value in `context`.
  bool EndsValue(size_t at, Context context) const {
    if (context == Context::kTop) return text_.find_first_not_of(" \t", at) == std::string::npos;
    const char next = at < text_.size() ? text_[at] : '\n';
    switch (context) {
      case Context::kElement: return next == ',' || next == ')';
      case Context::kSetMember: return next == ',' || next == ']';
      case Context::kKey: return next == '=';
      case Context::kMember: return next == ',' || next == '}';
      case Context::kTop: break;
    }
    return false;
  }

  bool Closes(size_t quote, Context context) const { return EndsValue(quote + 1, context); }

  // The text between the quote at `at_` and the quote that closes it in `context`.
  std::string Quoted(Context context) {
    const size_t start = ++at_;
    size_t from = start;
    for (;;) {
      for (size_t quote = text_.find('"', from); quote != std::string::npos; quote = text_.find('"', quote + 1)) {
        if (!Closes(quote, context)) continue;
        at_ = quote + 1;
        return text_.substr(start, quote - start);
      }
      // The quotes seen so far need no second look: the newline that TakeNextLine appends is what
      // Closes already assumed after the last character, so a rejected quote stays rejected.
      from = text_.size();
      TakeNextLine();
    }
  }

  PropertyValue Value(Context context, unsigned depth) {
    if (depth > kMaxValueDepth) Fail("values nested more than " + std::to_string(kMaxValueDepth) + " deep");
    if (EndsValue(at_, context)) {  // ioreg printed nothing for a value it could not print
      Note(TextQuirk::kNotShown);
      return PropertyValue(PropertyUnknown{});
    }
    switch (Peek()) {
      case '"': return PropertyValue(TextOfBytes(Quoted(context)));
      case '(': return PropertyValue(Elements(')', Context::kElement, depth));
      case '[': return PropertyValue(PropertySet{Elements(']', Context::kSetMember, depth)});
      case '{': return PropertyValue(Dictionary(depth));
      case '<': return DataOrDate(context);
      default: return Word();
    }
  }

  // The elements of an array or the members of a set, up to `close`.
  PropertyArray Elements(char close, Context context, unsigned depth) {
    PropertyArray elements;
    ++at_;
    if (Peek() == close) {
      ++at_;
      return elements;
    }
    for (;;) {
      elements.push_back(Value(context, depth + 1));
      if (Peek() == close) break;
      Expect(',', close == ')' ? "between the elements of an array" : "between the members of a set");
    }
    ++at_;
    return elements;
  }

  PropertyDictionary Dictionary(unsigned depth) {
    PropertyDictionary members;
    ++at_;
    while (Peek() != '}') {
      if (!members.empty()) Expect(',', "between the members of a dictionary");
      if (Peek() != '"') Fail("a dictionary key is not a quoted text");
      std::string key = TextOfBytes(Quoted(Context::kKey));
      Expect('=', "after a dictionary key");
      members.emplace_back(std::move(key), Value(Context::kMember, depth + 1));
    }
    ++at_;
    return members;
  }

  PropertyValue DataOrDate(Context context) {
    if (text_.compare(at_, 6, "<date ") == 0) {
      at_ += 6;
      const PropertyDate date{Real(Token())};
      Expect('>', "after a date");
      return PropertyValue(date);
    }
    if (text_.compare(at_, 2, "<\"") == 0) return PrintableData(context);
    return HexData();
  }

  // <"a","b">: the texts up to the "\">" that ends the value where it stands (a text may hold
  // quotes), each followed by a NUL byte, as device-tree texts are.
  PropertyValue PrintableData(Context context) {
    size_t close = std::string::npos;
    for (size_t end = text_.find("\">", at_ + 1); end != std::string::npos; end = text_.find("\">", end + 1)) {
      if (!EndsValue(end + 2, context)) continue;
      close = end;
      if (context != Context::kTop) break;
    }
    if (close == std::string::npos) return EditedData(text_.find('>', at_));
    PropertyData data;
    const std::string_view texts = std::string_view(text_).substr(at_ + 2, close - at_ - 2);
    for (size_t from = 0;;) {
      const size_t comma = texts.find("\",\"", from);
      const std::string_view text = texts.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
      data.bytes.insert(data.bytes.end(), text.begin(), text.end());
      data.bytes.push_back(0);
      if (comma == std::string_view::npos) break;
      from = comma + 3;
    }
    at_ = close + 2;
    return PropertyValue(std::move(data));
  }

  // <0a1b>: hex digits (blanks between them are let pass).
  PropertyValue HexData() {
    const size_t close = text_.find('>', at_);
    if (close == std::string::npos) Fail("data without its closing \">\"");
    std::string digits;
    for (size_t i = at_ + 1; i < close; ++i) {
      if (text_[i] != ' ') digits += text_[i];
    }
    PropertyData data;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
      const auto byte = UnsignedNumber(std::string_view(digits).substr(i, 2), 16);
      if (!byte) return EditedData(close);
      data.bytes.push_back(static_cast<uint8_t>(*byte));
    }
    if (digits.size() % 2 != 0) return EditedData(close);
    at_ = close + 1;
    return PropertyValue(std::move(data));
  }

  // Data that a person edited before sharing the dump (<0*8>, <CENSORED>): the text shown, up to
  // the ">" at `close`.
  PropertyValue EditedData(size_t close) {
    if (close == std::string::npos) Fail("data without its closing \">\"");
    Note(TextQuirk::kEditedData);
    std::string shown = TextOfBytes(std::string_view(text_).substr(at_, close + 1 - at_));
    at_ = close + 1;
    return PropertyValue(std::move(shown));
  }

  std::string Token() {
    const size_t start = at_;
    while (at_ < text_.size() && IsWordCharacter(text_[at_])) ++at_;
    if (at_ == start) Fail(std::string("unexpected \"") + Peek() + "\"");
    return text_.substr(start, at_ - start);
  }

  double Real(const std::string& word) const {
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so the whole word must be consumed:
    // `1.5x` is refused. A word that is no number at all leaves `end` at its start and fails here
    // too.
    if (*end != '\0') Fail("unknown value \"" + word + "\"");
    return value;
  }

  // Yes, No, an integer (unsigned values above INT64_MAX keep their bit pattern) or a real.
  PropertyValue Word() {
    const std::string word = Token();
    if (word == "Yes" || word == "No") return PropertyValue(word == "Yes");
    const bool negative = word[0] == '-';
    // Integers are tried before reals so that whole numbers keep their integer type. The sign is
    // taken off first, and a word that is no integer goes on to Real with its sign.
    if (const auto number = DecimalOrHex(std::string_view(word).substr(negative ? 1 : 0))) {
      // A magnitude of exactly 2^63 is let through, since -9223372036854775808 is the lowest
      // 64-bit integer.
      if (negative && *number > (uint64_t{1} << 63)) Fail("integer \"" + word + "\" below the 64-bit range");
      // Subtracting from 0 in unsigned arithmetic wraps where negating a signed value could
      // overflow. An unsigned 18446744073709551615 comes out as -1.
      return PropertyValue(static_cast<int64_t>(negative ? 0 - *number : *number));
    }
    return PropertyValue(Real(word));
  }

  std::string text_;
  size_t at_ = 0;
  size_t line_;
  const std::string& treeLine_;
  const MoreLines& more_;
  std::vector<TextQuirk>& quirks_;
};

// A clipped line: the key where it is whole (else what is shown of it, "$" included), the value
// as shown ("$" where none of it is).
TextProperty ClippedProperty(std::string_view content) {
  // The search starts at 1 to pass the key's opening quote. `"Name" = "ab$` gives the key Name and
  // the value `"ab$`.
  const size_t equals = content.find("\" = ", 1);
  if (equals != std::string_view::npos) return {ValidUtf8(content.substr(1, equals - 1)), PropertyValue(ValidUtf8(content.substr(equals + 4))), true};
  const std::string_view shown = content.substr(0, content.size() - 1);
  const size_t quote = shown.rfind('"');
  // The key is whole if what follows its last quote is a beginning of " = ", be it empty. `"Key"
  // =$` leaves " =" after the quote, so the key is Key; `"Ke$` has only its opening quote, so the
  // key is `Ke$`.
  const bool keyWhole = quote > 0 && std::string_view(" = ").substr(0, shown.size() - quote - 1) == shown.substr(quote + 1);
  return {ValidUtf8(keyWhole ? shown.substr(1, quote - 1) : content.substr(1)), PropertyValue(std::string("$")), true};
}

}  // namespace

TextProperty ReadTextProperty(std::string_view content, size_t line, const std::string& treeLine, const MoreLines& more) {
  if (content.back() == '$') return ClippedProperty(content);
  const std::string_view trimmed = content.substr(0, content.find_last_not_of(" \t") + 1);
  const size_t equals = trimmed.size() > 3 && trimmed.substr(trimmed.size() - 3) == "\" =" ? trimmed.size() - 3 : content.find("\" = ", 1);
  if (equals == std::string_view::npos) throw SnapshotError("line " + std::to_string(line) + ": a property line without \" = \"");
  TextProperty property{{}, {}, false, {}};
  const std::string_view shown = content.substr(std::min(content.size(), equals + 4));
  TextValueParser parser(shown, line, treeLine, more, property.quirks);
  property.key = parser.TextOfBytes(content.substr(1, equals - 1));
  try {
    property.value = parser.Top();
  } catch (const LineClipped&) {
    property.value = PropertyValue(parser.TextOfBytes(parser.Text()));
    property.clipped = true;
  } catch (const TextCutOff&) {
    property.value = PropertyValue(parser.TextOfBytes(parser.Text()) + "$");
    property.clipped = property.cutOff = true;
  } catch (const TextNotClosed&) {
    property.value = PropertyValue(parser.TextOfBytes(shown));
    property.quirks.push_back({TextQuirk::kUnreadable, line});
    property.lineTaken = true;
  } catch (const SnapshotError&) {
    property.value = PropertyValue(parser.TextOfBytes(parser.Text()));
    property.quirks.push_back({TextQuirk::kUnreadable, line});
  }
  return property;
}

}  // namespace kzr::snapshot
