// Reading the property lines of `ioreg -l` text, with a parser over the value's text that
// takes in the following lines while a quoted text runs on.
#include "text_values.h"

#include "plist_values.h"
#include "snapshot_error.h"
#include "text_numbers.h"
#include "utf8_text.h"

#include <cstdlib>

namespace kzr::snapshot {

namespace {

// Where a value stands, which decides what may follow a quoted text's closing quote.
enum class Context { kTop, kElement, kKey, kMember, kData };

// Raised where a continuation line is clipped at ioreg's width.
struct LineClipped {};

// These characters cover decimal and hex integers, reals such as 1.5e+21, Yes and No. Token stops
// at the first other character, so the "," or ")" after an element is left for the caller to
// check.
bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '+' || c == '-' || c == '_';
}

// A recursive descent over `text_` with one shared cursor, `at_`: each value reader starts with it
// on the value's first character and leaves it just past the last. The text can grow in the middle
// of a value, so positions are held as indexes, which stay valid when the string reallocates.
// `treeLine_` and `more_` are references, so what they refer to must outlive the parser.
class TextValueParser {
 public:
  TextValueParser(std::string_view first, size_t line, const std::string& treeLine, const MoreLines& more)
      : text_(first), line_(line), firstLine_(line), treeLine_(treeLine), more_(more) {}

  // Refuses anything but blanks and tabs after the value, so `5 x` is an error and does not read
  // as 5.
  PropertyValue Top() {
    PropertyValue value = Value(Context::kTop, 0);
    if (text_.find_first_not_of(" \t", at_) != std::string::npos) Fail("unexpected text after the value");
    return value;
  }

  const std::string& Text() const { return text_; }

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
    // A line whose `ended` is false raises the same error as having no next line at all.
    if (!more_(next) || !next.ended) throw TextCutOff();
    // The prefix alone is not enough: a quote must follow it, so a continuation line that merely
    // starts with the same characters stays part of the text.
    const bool treeLine = next.text.substr(0, treeLine_.size()) == treeLine_ && next.text.size() > treeLine_.size() &&
                          next.text[treeLine_.size()] == '"';
    if (treeLine) throw SnapshotError("line " + std::to_string(firstLine_) + ": a quoted text is not closed");
    text_ += '\n';
    text_ += next.text;
    line_ = next.number;
    // Thrown only after the line has joined `text_`, because ReadTextProperty then returns
    // everything shown so far, this line included.
    if (!next.text.empty() && next.text.back() == '$') throw LineClipped{};
  }

  // Judges a quote by what follows it. In `("a"b","c")` the quote after a is followed by b and
  // belongs to the text, while the one before the comma closes it, giving `a"b`. A quote at the
  // end of the text counts as followed by a newline, which closes nothing but a top-level text.
  bool Closes(size_t quote, Context context) const {
    const char next = quote + 1 < text_.size() ? text_[quote + 1] : '\n';
    switch (context) {
      case Context::kTop: return text_.find_first_not_of(" \t", quote + 1) == std::string::npos;
      case Context::kElement: return next == ',' || next == ')';
      case Context::kKey: return next == '=';
      case Context::kMember: return next == ',' || next == '}';
      case Context::kData: return next == ',' || next == '>';
    }
    return false;
  }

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

  // The depth is 0 at the top and grows by one inside each array or dictionary, which bounds the
  // recursion. It is checked before the kind of value is known, so a container at kMaxValueDepth
  // can be empty but can hold nothing.
  PropertyValue Value(Context context, unsigned depth) {
    if (depth > kMaxValueDepth) Fail("values nested more than " + std::to_string(kMaxValueDepth) + " deep");
    switch (Peek()) {
      case '"': return PropertyValue(ValidUtf8(Quoted(context)));
      case '(': return PropertyValue(Array(depth));
      case '{': return PropertyValue(Dictionary(depth));
      case '<': return DataOrDate();
      default: return Word();
    }
  }

  PropertyArray Array(unsigned depth) {
    PropertyArray array;
    ++at_;
    while (Peek() != ')') {
      // A comma is wanted only once there is an element, so `()` is empty and `(1 2)` is refused.
      // After a trailing comma, as in `(1,)`, Value meets the ")" and Token raises.
      if (!array.empty()) Expect(',', "between the elements of an array");
      array.push_back(Value(Context::kElement, depth + 1));
    }
    ++at_;
    return array;
  }

  PropertyDictionary Dictionary(unsigned depth) {
    PropertyDictionary members;
    ++at_;
    while (Peek() != '}') {
      if (!members.empty()) Expect(',', "between the members of a dictionary");
      if (Peek() != '"') Fail("a dictionary key is not a quoted text");
      std::string key = ValidUtf8(Quoted(Context::kKey));
      Expect('=', "after a dictionary key");
      // Members are appended in the order they are read, and a repeated key is not looked for.
      members.emplace_back(std::move(key), Value(Context::kMember, depth + 1));
    }
    ++at_;
    return members;
  }

  PropertyValue DataOrDate() {
    // Tested before the hex form, which also starts with "<" and would otherwise take the letters
    // of "date" as digits.
    if (text_.compare(at_, 6, "<date ") == 0) {
      at_ += 6;
      const PropertyDate date{Real(Token())};
      Expect('>', "after a date");
      return PropertyValue(date);
    }
    ++at_;
    PropertyData data;
    if (Peek() == '"') {
      PrintableData(data);
    } else {
      // Also takes `<>`, which gives data of no bytes.
      HexData(data);
    }
    Expect('>', "after data");
    return PropertyValue(std::move(data));
  }

  void PrintableData(PropertyData& data) {
    for (;;) {
      // The bytes are kept as they stand, without ValidUtf8, because this is data and not text.
      // `<"ab","c">` gives five bytes: a, b, NUL, c, NUL.
      const std::string text = Quoted(Context::kData);
      data.bytes.insert(data.bytes.end(), text.begin(), text.end());
      data.bytes.push_back(0);
      if (Peek() != ',') return;
      ++at_;
      if (Peek() != '"') Fail("a text of printable data is not quoted");
    }
  }

  void HexData(PropertyData& data) {
    std::string digits;
    for (; Peek() != '>'; ++at_) {
      if (text_[at_] != ' ') digits += text_[at_];
    }
    // An even count, checked first, means that each substr below holds exactly two digits. Blanks
    // are already dropped, so `<0a 1b>` gives the bytes 0x0A and 0x1B.
    if (digits.size() % 2 != 0) Fail("data with an odd number of hex digits");
    for (size_t i = 0; i < digits.size(); i += 2) {
      const auto byte = UnsignedNumber(std::string_view(digits).substr(i, 2), 16);
      if (!byte) Fail("data with a character that is no hex digit");
      data.bytes.push_back(static_cast<uint8_t>(*byte));
    }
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

  // An owned copy of the value's text, because TakeNextLine appends to it.
  std::string text_;
  size_t at_ = 0;
  size_t line_;
  // Stays at the property's own line while `line_` moves on, so an unclosed text is reported where
  // it began.
  size_t firstLine_;
  const std::string& treeLine_;
  const MoreLines& more_;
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
  // A line clipped at once is never parsed, as its value may stop anywhere. `content` must not be
  // empty, since its last character is read.
  if (content.back() == '$') return ClippedProperty(content);
  const size_t equals = content.find("\" = ", 1);
  if (equals == std::string_view::npos) throw SnapshotError("line " + std::to_string(line) + ": a property line without \" = \"");
  TextProperty property{ValidUtf8(content.substr(1, equals - 1)), {}, false};
  // Built outside the try block so that the handler can still read the text it gathered.
  TextValueParser parser(content.substr(equals + 4), line, treeLine, more);
  try {
    property.value = parser.Top();
  } catch (const LineClipped&) {
    // The raw text, opening quote and brackets included, stands in for the whole value; elements
    // parsed before the clipped line are dropped.
    property.value = PropertyValue(ValidUtf8(parser.Text()));
    property.clipped = true;
  }
  return property;
}

}  // namespace kzr::snapshot
