// The snapshots' load warnings: by default each on one line of at most 120 columns (the file by
// its name alone, a longer text cut with "…") and then a line saying how to see them whole;
// whole with --verbose, none with -q, one JSON line listing them whole with --json; diff shows
// the warnings of both its files together. Any warning the loader gives goes through this.

#include "browser_fixture.h"
#include "support/text_lines.h"
#include "text/load_warnings.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

// A dump with two of the things real dumps hold, each warned of in a line longer than 120 columns.
constexpr const char kWarningDump[] =
    "+-o Root  <class IORegistryEntry, id 0x100000100, retain 9>\n"
    "  +-o Warn1,1  <class IOPlatformExpertDevice, id 0x100000101, retain 4>\n"
    "      {\n"
    "        \"Nothing\" = \n"
    "        \"Roman\" = \"caf\x8e\"\n"
    "      }\n"
    "      \n";

// Columns as a terminal counts them for this text: one a UTF-8 character.
size_t Columns(const std::string& line) {
  size_t columns = 0;
  for (const char byte : line) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return columns;
}

constexpr const char kPrefix[] = "kzr-ioreg: warning: ";

class LoadWarningsTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    dump_ = WriteTempFile("a-dump-shared-from-a-web-page-with-a-long-name.txt", kWarningDump);
    const BrowserRun verbose = Run({"planes", "--verbose", "--snapshot", dump_});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    whole_ = Lines(verbose.err);
    ASSERT_EQ(whole_.size(), 2u) << verbose.err;
    out_ = verbose.out;
  }

  std::string dump_;
  std::vector<std::string> whole_;  // the warnings as --verbose prints them
  std::string out_;
};

TEST_F(LoadWarningsTest, VerbosePrintsEachWholeWithTheFileAsNamed) {
  for (const std::string& line : whole_) {
    EXPECT_EQ(line.rfind(kPrefix + dump_ + ": line ", 0), 0u) << line;
    EXPECT_GT(Columns(line), 120u) << line;
  }
}

TEST_F(LoadWarningsTest, ByDefaultEachIsOneLineOf120ColumnsThenHowToSeeThemWhole) {
  const BrowserRun run = Run({"planes", "--snapshot", dump_});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, out_);
  const std::vector<std::string> lines = Lines(run.err);
  ASSERT_EQ(lines.size(), whole_.size() + 1) << run.err;
  const std::string name = "a-dump-shared-from-a-web-page-with-a-long-name.txt";
  for (size_t i = 0; i < whole_.size(); ++i) {
    EXPECT_LE(Columns(lines[i]), 120u) << lines[i];
    ASSERT_TRUE(lines[i].ends_with("\xE2\x80\xA6")) << lines[i];
    // What is left of the line, the folders of the file put back, starts the whole line.
    const std::string kept = lines[i].substr(std::string(kPrefix).size(), lines[i].size() - 3 - std::string(kPrefix).size());
    ASSERT_EQ(kept.rfind(name + ": line ", 0), 0u) << lines[i];
    EXPECT_EQ(whole_[i].rfind(kPrefix + dump_ + kept.substr(name.size()), 0), 0u) << lines[i];
  }
  EXPECT_EQ(lines.back(), kWarningsCutLine);
}

TEST_F(LoadWarningsTest, QuietPrintsNone) {
  for (const char* quiet : {"-q", "--quiet"}) {
    const BrowserRun run = Run({quiet, "planes", "--snapshot", dump_});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, out_);
  }
}

// With --json the warnings are one JSON line, each whole; -q drops it too.
TEST_F(LoadWarningsTest, JsonListsThemWhole) {
  const BrowserRun run = Run({"--json", "planes", "--snapshot", dump_});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
  const json list = json::parse(run.err);
  ASSERT_EQ(list["warnings"].size(), whole_.size()) << run.err;
  for (size_t i = 0; i < whole_.size(); ++i) {
    EXPECT_EQ(list["warnings"][i]["file"], dump_);
    EXPECT_EQ(kPrefix + dump_ + ": " + list["warnings"][i]["warning"].get<std::string>(), whole_[i]);
  }
  EXPECT_EQ(Run({"--json", "-q", "planes", "--snapshot", dump_}).err, "");
}

// diff loads two files: their warnings come together, A's first, before the comparison.
TEST_F(LoadWarningsTest, DiffShowsTheWarningsOfBothFiles) {
  const std::string other = WriteTempFile("b.txt", kWarningDump);
  const BrowserRun run = Run({"diff", "--json", dump_, other});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const json list = json::parse(run.err);
  ASSERT_EQ(list["warnings"].size(), 2 * whole_.size()) << run.err;
  EXPECT_EQ(list["warnings"][0]["file"], dump_);
  EXPECT_EQ(list["warnings"][whole_.size()]["file"], other);
  const BrowserRun text = Run({"diff", dump_, other});
  EXPECT_EQ(Lines(text.err).size(), 2 * whole_.size() + 1) << text.err;
  EXPECT_EQ(Run({"diff", "-q", dump_, other}).err, "");
}

struct CutCase {
  const char* name;
  std::string line;
  std::string shown;  // at 20 columns
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

const CutCase kCuts[] = {
    {"ShortLineStays", "a short line", "a short line"},
    {"LineOfTheWidthStays", "twenty columns wide.", "twenty columns wide."},
    {"CutAtTheLastSpace", "values shown as nothing at all", "values shown as\xE2\x80\xA6"},
    {"CutInAWordWhereNoSpaceIsNear", "a-long-hyphenated-word-of-a-file", "a-long-hyphenated-w\xE2\x80\xA6"},
    {"CharactersAreColumns", std::string(10, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
     std::string(10, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
};

class CutToColumnsTest : public BrowserTest, public testing::WithParamInterface<CutCase> {};

TEST_P(CutToColumnsTest, KeepsTheLineWithinTheColumns) {
  const std::string shown = ioreg::CutToColumns(GetParam().line, 20);
  EXPECT_EQ(shown, GetParam().shown);
  EXPECT_LE(Columns(shown), 20u);
}

INSTANTIATE_TEST_SUITE_P(Lines, CutToColumnsTest, testing::ValuesIn(kCuts), CaseName());

}  // namespace
}  // namespace kzr::browser_test
