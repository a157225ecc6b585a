// The stream buffer that escapes JSON for a script element: "<", ">", "&", U+2028 and U+2029
// become \u escapes wherever they stand, however the text is split into writes; everything else,
// other characters that start with the same bytes among them, passes as it is.
#include "browser_fixture.h"
#include "page/script_data_stream.h"

#include <sstream>

namespace kzr::browser_test {
namespace {

struct EscapeCase {
  std::string name;
  std::vector<std::string> writes;  // the text, in the pieces written
  std::string escaped;
};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

const EscapeCase kEscapes[] = {
    {"PlainText", {"{\"a\":[1,2]}"}, "{\"a\":[1,2]}"},
    {"EndOfScript", {"\"</script>\""}, "\"\\u003c/script\\u003e\""},
    {"CommentAndAmpersand", {"\"<!-- &amp;\""}, "\"\\u003c!-- \\u0026amp;\""},
    {"Separators", {"\"a\xE2\x80\xA8z\xE2\x80\xA9\""}, "\"a\\u2028z\\u2029\""},
    {"SeparatorSplitAcrossWrites", {"\"\xE2", "\x80", "\xA8\""}, "\"\\u2028\""},
    {"SeparatorByCharacters", {"\"", "\xE2", "\x80", "\xA9", "\""}, "\"\\u2029\""},
    {"OtherCharactersOfTheSameLead", {"\"\xE2\x80\xA6\xE2\x82\xAC\xE2\xE2\x80\xA8\""}, "\"\xE2\x80\xA6\xE2\x82\xAC\xE2\\u2028\""},
    {"LeadAtTheEnd", {"\"\xE2\x80"}, "\"\xE2\x80"},
};

class ScriptDataStreamTest : public BrowserTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(ScriptDataStreamTest, EscapesWhatCouldEndTheElement) {
  std::ostringstream out;
  {
    ioreg::ScriptDataBuffer buffer(out.rdbuf());
    std::ostream stream(&buffer);
    for (const std::string& piece : GetParam().writes) {
      if (piece.size() == 1) stream.put(piece[0]);
      else stream << piece;
    }
    EXPECT_TRUE(stream.good());
  }
  EXPECT_EQ(out.str(), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScriptDataStreamTest, testing::ValuesIn(kEscapes), CaseName());

}  // namespace
}  // namespace kzr::browser_test
