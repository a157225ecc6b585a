// The JSON writer: every string it writes parses back (with an independent JSON reader) to the
// text it was given, control characters, quotes, backslashes and non-ASCII included; bytes
// that are not UTF-8 come back as U+FFFD; members and elements are separated as JSON wants.
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

#include "browser_fixture.h"
#include "json/writer.h"

namespace kzr::browser_test {
namespace {

using ioreg::JsonStringLiteral;
using ioreg::JsonWriter;

// text and readBack differ only where the text holds bytes that are not valid UTF-8.
struct TextCase {
  const char* name;
  std::string text;
  std::string readBack;  // what a JSON reader gets from the literal
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// `count` times U+FFFD in UTF-8.
std::string Replacements(int count) {
  // Each round appends three bytes, so Replacements(2) is six bytes long but two characters.
  std::string text;
  for (int i = 0; i < count; ++i) text += "\xEF\xBF\xBD";
  return text;
}

// A bad sequence costs one U+FFFD for each of its bytes, not one for the whole: the surrogate ED
// A0 80 gives three, and F0 9F 92 cut off before "z" gives three and keeps the "z". Valid but
// unusual characters, such as U+FFFF and the line separators, have to come back unchanged. The
// control characters need the explicit length 11, since their first byte is NUL.
const TextCase kTextCases[] = {
    {"Plain", "AppleACPIPCI", "AppleACPIPCI"},
    {"Empty", "", ""},
    {"QuotesAndBackslashes", R"(a "b" \c\\)", R"(a "b" \c\\)"},
    {"EveryControlCharacter", std::string("\x00\x01\x08\x09\x0A\x0B\x0C\x0D\x1B\x1F\x7F", 11), std::string("\x00\x01\x08\x09\x0A\x0B\x0C\x0D\x1B\x1F\x7F", 11)},
    {"TwoByteUTF8", "USB-Stick \xE2\x80\x9EReise\xE2\x80\x9C \xC3\xA9", "USB-Stick \xE2\x80\x9EReise\xE2\x80\x9C \xC3\xA9"},
    {"ThreeAndFourByteUTF8", "\xE5\x86\x85\xE8\x94\xB5 \xF0\x9F\x92\xBE \xEF\xBF\xBF", "\xE5\x86\x85\xE8\x94\xB5 \xF0\x9F\x92\xBE \xEF\xBF\xBF"},
    {"LineSeparators", "\xE2\x80\xA8\xE2\x80\xA9", "\xE2\x80\xA8\xE2\x80\xA9"},
    {"Latin1Byte", "caf\xE9!", "caf" + Replacements(1) + "!"},
    {"LoneContinuation", "\x80x", Replacements(1) + "x"},
    {"OverlongSlash", "\xC0\xAF", Replacements(2)},
    {"OverlongThreeByte", "\xE0\x80\xAF", Replacements(3)},
    {"Surrogate", "\xED\xA0\x80", Replacements(3)},
    {"AboveUnicode", "\xF4\x90\x80\x80", Replacements(4)},
    {"CutSequenceAtEnd", "ab\xE2\x80", "ab" + Replacements(2)},
    {"CutSequenceBeforeASCII", "\xF0\x9F\x92z", Replacements(3) + "z"},
};

class JsonTextTest : public BrowserTest, public testing::WithParamInterface<TextCase> {};

// Checks meaning, not spelling: any escape the reader turns back into the same text will do.
TEST_P(JsonTextTest, LiteralReadsBackAsTheText) {
  const std::string literal = JsonStringLiteral(GetParam().text);
  // The false turns exceptions off, so a malformed literal gives a discarded value; the is_string
  // check then fails and shows the literal.
  const nlohmann::json read = nlohmann::json::parse(literal, nullptr, false);
  ASSERT_TRUE(read.is_string()) << literal;
  EXPECT_EQ(read.get<std::string>(), GetParam().readBack) << literal;
}

// Stricter than JSON, which allows a raw 0x7F.
TEST_P(JsonTextTest, LiteralHoldsNoRawControlCharacter) {
  // Read as unsigned char, because where char is signed the bytes of non-ASCII text would be
  // negative and fail the comparison with 0x20.
  for (unsigned char c : JsonStringLiteral(GetParam().text)) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << int(c);
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonTextTest, testing::ValuesIn(kTextCases), CaseName());

TEST_F(BrowserTest, WriterSeparatesMembersAndElementsAndEndsTheTopValueWithANewline) {
  std::ostringstream out;
  JsonWriter json(out);
  json.BeginArray();
  json.BeginObject();
  json.Key("name");
  // No text at all is written as null, unlike an empty text, which is a pair of quotes.
  json.Text(std::nullopt);
  json.Key("count");
  json.Integer(-2147483648LL);
  json.Key("children");
  json.BeginArray();
  // Closing an empty array at once must leave no comma inside, and the value after the enclosing
  // object still needs one before it.
  json.EndArray();
  json.EndObject();
  json.Null();
  json.Text(std::string("x\"y"));
  json.BeginObject();
  json.EndObject();
  json.Boolean(false);
  json.Real(1e300);
  // The smallest double above zero, negated: it must neither round to zero nor gain digits.
  json.Real(-5e-324);
  json.EndArray();
  // One newline, after the outermost bracket only; the nested arrays and objects that close
  // earlier add none.
  EXPECT_EQ(out.str(), "[{\"name\":null,\"count\":-2147483648,\"children\":[]},null,\"x\\\"y\",{},false,1e+300,-5e-324]\n");
  // Index 5 counts the object, null, text, empty object and false before it. The number has to
  // read back as exactly the same double.
  EXPECT_EQ(nlohmann::json::parse(out.str())[5], 1e300);
}

TEST_F(BrowserTest, AValueAtTheTopEndsWithANewlineToo) {
  for (const auto& [write, expected] : std::vector<std::pair<std::function<void(JsonWriter&)>, std::string>>{
           {[](JsonWriter& json) { json.Null(); }, "null\n"},
           {[](JsonWriter& json) { json.Boolean(true); }, "true\n"},
           {[](JsonWriter& json) { json.Integer(7); }, "7\n"},
           {[](JsonWriter& json) { json.Real(0.5); }, "0.5\n"},
           {[](JsonWriter& json) { json.String("a"); }, "\"a\"\n"},
       }) {
    // A fresh stream and writer for each value, so that each is the first and only value at the
    // top.
    std::ostringstream out;
    JsonWriter json(out);
    write(json);
    EXPECT_EQ(out.str(), expected);
  }
}

}  // namespace
}  // namespace kzr::browser_test
