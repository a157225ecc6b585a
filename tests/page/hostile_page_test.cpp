// Pages of registries whose texts are markup and script show those texts literally and run none
// of them: the hostile save made for this, the hostile fixtures of the snapshot tests, and a
// link whose fragment is markup.
#include <gmock/gmock.h>

#include "browser/hostile_registry.h"
#include "page_fixture.h"

namespace kzr::page_test {
namespace {

using nlohmann::json;

// No script of the registry ran, and the page holds only the elements it makes itself.
constexpr const char* kNothingInjected =
    "window.kzrHostile === undefined && document.scripts.length === 2 &&"
    " document.querySelectorAll('img, b, style:not(head > style), iframe, object, embed').length === 0";

class HostilePageTest : public PageTest {};

TEST_F(HostilePageTest, NamesAndClassesShowAsTextAndNothingRuns) {
  const std::string save = WriteSave(browser_test::MakeHostileRegistry());
  OpenPage(MakePage({"--snapshot", save}));
  EXPECT_EQ(Read(kShownEntries), EntriesOfTree(TreeDrawn({"--snapshot", save}), 2));
  const std::vector<std::string>& texts = browser_test::HostileTexts();
  for (size_t i = 0; i < texts.size(); ++i) {
    Page().Click(MarkItem({"Root", "Hostile1,1", texts[i]}) + " > .row > .name");
    EXPECT_EQ(Read(kPanel)["name"], texts[i]);
    EXPECT_EQ(Read(kPanel)["path"], "IOService:/" + texts[i]);
  }
  Page().Click(MarkItem({"Root", "Hostile1,1", "markup class"}) + " > .row > .name");
  EXPECT_EQ(Read(kPanel)["members"]["IOClass"], browser_test::kHostileClass);
  Page().Click("#search");
  Page().Type("<script>");
  Page().WaitUntil("document.getElementById('match-count').dataset.state === 'done'");
  EXPECT_EQ(Read("document.getElementById('match-count').textContent"), "1 of 3");
  EXPECT_EQ(Read("[...document.querySelectorAll('#tree mark')].map((mark) => mark.textContent)"),
            json({"<script>", "<script>", "<script>"}));
  EXPECT_TRUE(Read(kNothingInjected));
}

// The page opens as without a fragment: the platform selected.
TEST_F(HostilePageTest, AFragmentOfMarkupNamesNothingAndRunsNothing) {
  OpenPage(MakePage({}), "#IOService:/%3Cimg%20src=x%20onerror=%22window.kzrHostile=1%22%3E");
  EXPECT_EQ(Read(kPanel)["path"], "IOService:/");
  EXPECT_EQ(Read(kPanel)["name"], "SampleBook1,1");
  EXPECT_TRUE(Read(kNothingInjected));
}

// The snapshot fixtures that hold text no page expects: a class name that is not UTF-8, one cut
// inside a character, and a text dump saved from a web page (with its entities).
const char* const kHostileFixtures[] = {"class_name_not_utf8.plist", "class_name_cut_inside_a_character.xml",
                                        "text_from_a_web_page.txt"};

TEST_F(HostilePageTest, SnapshotFixturesWithBrokenTextShowWhatTheTreeShows) {
  for (const char* fixture : kHostileFixtures) {
    SCOPED_TRACE(fixture);
    const std::string file = std::string(KZR_SOURCE_DIR) + "/fuzz/corpus/snapshot_fuzz/" + fixture;
    OpenPage(MakePage({"--snapshot", file}));
    EXPECT_EQ(Read(kShownEntries), EntriesOfTree(TreeDrawn({"--snapshot", file}), 2));
    EXPECT_TRUE(Read(kNothingInjected));
  }
}

}  // namespace
}  // namespace kzr::page_test
