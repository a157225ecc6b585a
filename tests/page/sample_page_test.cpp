// The sample's page in Chromium: it opens with the first two levels of IOService expanded as `tree`
// draws them (Name@location), its platform selected, and the planes the sample has in the switcher
// (and a screenshot of it with an entry selected is written to the build folder,
// build/page-sample.png); expanding an
// entry by click or by keyboard shows its children as `tree --json` gives them, the keys move
// the selection as in tree views; the URL fragment opens the entry its path names and follows
// the selection; a search with Match case finds the entries `find --value` finds, saying which of
// them is selected ("2 of 5").
#include <gmock/gmock.h>
#include <sample_builder.h>

#include "page_fixture.h"

namespace kzr::page_test {
namespace {

using nlohmann::json;

const std::vector<std::string> kPci0 = {"SampleBook1,1", "SampleACPIPlatformExpert", "PCI0@0"};

class SamplePageTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    url_ = MakePage({});
  }

  // The selected entry as the tree shows it.
  std::string SelectedName() { return Read("document.querySelector('#tree .item[aria-selected=true] > .row > .name').textContent"); }

  std::string url_;
};

// `shown` with the children of the entry at `position` inserted after it, as an expanded entry
// shows them (collapsed).
json WithChildrenShown(json shown, size_t position, const json& node) {
  const int level = shown[position]["level"];
  json children = EntriesOfTree(node, 1, level);
  shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(position) + 1, children.begin() + 1, children.end());
  return shown;
}

size_t PositionOf(const json& shown, int level, const std::string& name) {
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i]["level"] == level && shown[i]["name"] == name) return i;
  }
  ADD_FAILURE() << name << " is not shown";
  return 0;
}

// The tree shows what `tree` shows (Name@location), and the page opens with the platform selected.
TEST_F(SamplePageTest, OpensWithTwoLevelsExpandedAndEveryPlaneOfTheSample) {
  OpenPage(url_);
  const json shown = Read(kShownEntries);
  EXPECT_EQ(shown, EntriesOfTree(TreeDrawn({"--depth", "2"}), 2));
  EXPECT_THAT(shown, testing::Contains(json({{"level", 3}, {"name", "IOHDIXHDDriveOutKernel@0"}, {"class", "IOBlockStorageDevice"}})));
  EXPECT_EQ(SelectedName(), "SampleBook1,1");
  EXPECT_EQ(Read(kPanel)["path"], "IOService:/");
  EXPECT_EQ(Read("location.hash"), "#IOService:/");
  EXPECT_EQ(Read("[...document.querySelectorAll('#plane-switcher option')].map((option) => option.value)"),
            json({"IOService", "IODeviceTree", "IOPower", "IOUSB"}));
  EXPECT_EQ(Read("document.getElementById('page-title').textContent"), "the bundled sample");
  const std::string accelerator = "IOService:/SampleACPIPlatformExpert/PCI0@0/SamplePCIRootBridge/IGPU@2/SampleGraphicsAccelerator";
  Read("location.hash = " + json("#" + accelerator).dump());
  Page().WaitUntil("document.querySelector('#details .entry-name')?.textContent === 'SampleGraphicsAccelerator'");
  Page().SaveScreenshot(KZR_BUILD_DIR "/page-sample.png");
}

TEST_F(SamplePageTest, ClickAndKeysExpandCollapseAndMove) {
  OpenPage(url_);
  const json tree = TreeDrawn({});
  const json& expert = NodeAt(tree, {kPci0[0], kPci0[1]});
  const json& pci = NodeAt(tree, kPci0);
  const json& bridge = pci["children"][0];
  const json atFirst = Read(kShownEntries);
  const json expertOpen = WithChildrenShown(atFirst, PositionOf(atFirst, 3, kPci0[1]), expert);
  const json pciOpen = WithChildrenShown(expertOpen, PositionOf(expertOpen, 4, kPci0[2]), pci);
  const json bridgeOpen = WithChildrenShown(pciOpen, PositionOf(pciOpen, 5, bridge["name"]), bridge);

  Page().Click(MarkItem({"Root", kPci0[0], kPci0[1]}) + " > .row > .twisty");
  EXPECT_EQ(Read(kShownEntries), expertOpen);
  EXPECT_EQ(SelectedName(), kPci0[1]);
  Page().Click(MarkItem({"Root", kPci0[0], kPci0[1], kPci0[2]}) + " > .row > .name");
  EXPECT_EQ(Read(kShownEntries), expertOpen) << "a click on the name selects without expanding";
  Page().PressKey("ArrowRight");
  EXPECT_EQ(Read(kShownEntries), pciOpen);
  Page().PressKey("ArrowDown");
  EXPECT_EQ(SelectedName(), bridge["name"]);
  Page().PressKey("ArrowRight");
  EXPECT_EQ(Read(kShownEntries), bridgeOpen);
  Page().Click(MarkItem({"Root", kPci0[0], "IOPMrootDomain"}) + " > .row > .name");
  Page().PressKey("ArrowUp");
  EXPECT_EQ(SelectedName(), bridge["children"].back()["name"]) << "Up goes to the last entry shown above";
  Page().Click(MarkItem({"Root", kPci0[0], kPci0[1], kPci0[2], bridge["name"]}) + " > .row > .name");
  Page().PressKey("ArrowRight");
  EXPECT_EQ(SelectedName(), bridge["children"][0]["name"]);
  Page().PressKey("ArrowLeft");
  EXPECT_EQ(SelectedName(), bridge["name"]);
  Page().PressKey("ArrowLeft");
  EXPECT_EQ(Read(kShownEntries), pciOpen);
  Page().PressKey("Enter");
  EXPECT_EQ(Read(kShownEntries), bridgeOpen);
  Page().PressKey("Enter");
  Page().PressKey("ArrowUp");
  EXPECT_EQ(SelectedName(), kPci0[2]);
  Page().PressKey("ArrowLeft");
  EXPECT_EQ(Read(kShownEntries), expertOpen);
  Page().PressKey("ArrowUp");
  EXPECT_EQ(SelectedName(), EntriesOfTree(expert, 1)[PositionOf(EntriesOfTree(expert, 1), 2, kPci0[2]) - 1]["name"])
      << "Up from a collapsed entry goes to its collapsed sibling above";
  Page().PressKey("End");
  EXPECT_EQ(SelectedName(), expertOpen.back()["name"]);
  Page().PressKey("Home");
  EXPECT_EQ(SelectedName(), "Root");
}

// Another plane opens with its platform selected; a view named by the fragment keeps it, and the
// registry tab then shows the platform selected.
TEST_F(SamplePageTest, EachPlaneOpensAtItsPlatform) {
  OpenPage(url_, "#drives");
  EXPECT_EQ(Read("location.hash"), "#drives");
  Page().Click("#tab-registry");
  EXPECT_EQ(Read(kPanel)["path"], "IOService:/");
  EXPECT_EQ(Read("location.hash"), "#IOService:/");
  Read("(() => { const switcher = document.getElementById('plane-switcher'); switcher.value = 'IODeviceTree';"
       " switcher.dispatchEvent(new Event('change')); })()");
  EXPECT_EQ(Read(kPanel)["path"], "IODeviceTree:/");
  EXPECT_EQ(SelectedName(), "/");
}

// A location is found as the tree shows it, and the status says which match is selected.
TEST_F(SamplePageTest, SearchFindsTheNameAsTheTreeShowsIt) {
  OpenPage(url_);
  Search("DriveOutKernel@0");
  EXPECT_EQ(Read("document.getElementById('match-count').textContent"), "1 of 1");
  EXPECT_EQ(Read(kPanel)["name"], "IOHDIXHDDriveOutKernel");
  EXPECT_EQ(Read(kMatchedNames), json({"IOHDIXHDDriveOutKernel@0"}));
}

struct FragmentCase {
  std::string name;
  std::string fragment;    // after "#", as a link gives it
  std::string plane;       // the plane shown
  std::string path;        // the Path of the entry selected
  std::string entryName;   // its Name
  std::string firstChild;  // the Name of its first child, telling apart entries of one path; "" for none
  std::string hash;        // location.hash after the page opened; "" when it is the link's
};

void PrintTo(const FragmentCase& c, std::ostream* out) { *out << c.name; }

const std::string kIgpu = "IOService:/SampleACPIPlatformExpert/PCI0@0/SamplePCIRootBridge/IGPU@2";
const std::string kCamera = "\xE3\x82\xAB\xE3\x83\xA1\xE3\x83\xA9 HD";

const FragmentCase kFragments[] = {
    {"DeepEntry", kIgpu, "IOService", kIgpu, "IGPU", "SampleFramebuffer"},
    {"OtherPlane", "IODeviceTree:/cpus/CPU3@3", "IODeviceTree", "IODeviceTree:/cpus/CPU3@3", "CPU3", ""},
    {"EscapedText", "IOUSB:/USB2.0%20Hub@14300000/%E3%82%AB%E3%83%A1%E3%83%A9%20HD@14310000", "IOUSB",
     "IOUSB:/USB2.0 Hub@14300000/" + kCamera + "@14310000", kCamera, ""},
    {"FirstOfOnePath", kIgpu + "/SampleFramebuffer", "IOService", kIgpu + "/SampleFramebuffer", "SampleFramebuffer", "IOFramebufferI2CInterface"},
    {"ThirdOfOnePath", kIgpu + "/SampleFramebuffer#3", "IOService", kIgpu + "/SampleFramebuffer", "SampleFramebuffer", "IOFramebufferI2CInterface"},
    {"PlatformIsThePlanesSlash", "IOService:/", "IOService", "IOService:/", "SampleBook1,1", "SampleACPIPlatformExpert"},
    {"RootSharesThePlatformsPath", "IOService:/#2", "IOService", "IOService:/", "Root", "SampleBook1,1"},
    {"ComponentsAsShowTakesThem", "IODeviceTree:/cpus/CPU3", "IODeviceTree", "IODeviceTree:/cpus/CPU3@3", "CPU3", "",
     "#IODeviceTree:/cpus/CPU3@3"},
};

class FragmentTest : public SamplePageTest, public testing::WithParamInterface<FragmentCase> {};

TEST_P(FragmentTest, OpensTheNamedEntry) {
  const FragmentCase& c = GetParam();
  OpenPage(url_, "#" + c.fragment);
  const json panel = Read(kPanel);
  EXPECT_EQ(Read("document.getElementById('plane-switcher').value"), c.plane);
  EXPECT_EQ(panel["name"], c.entryName);
  EXPECT_EQ(panel["path"], c.path);
  EXPECT_TRUE(Read("document.querySelector('#tree .item[aria-selected=true]').checkVisibility()"));
  EXPECT_EQ(Read("location.hash"), c.hash.empty() ? "#" + c.fragment : c.hash);
  Read("window.opened = document.querySelector('#tree .item[aria-selected=true]')");
  Page().PressKey("ArrowRight");
  EXPECT_EQ(Read("opened.querySelector(':scope > .group > .item .name')?.textContent ?? ''"), c.firstChild);
}

INSTANTIATE_TEST_SUITE_P(Links, FragmentTest, testing::ValuesIn(kFragments), browser_test::CaseName());

TEST_F(SamplePageTest, FragmentFollowsTheSelectionAndLinksWithinThePage) {
  OpenPage(url_, "#" + kIgpu);
  for (const char* key : {"ArrowRight", "ArrowRight", "ArrowRight", "ArrowDown"}) Page().PressKey(key);
  EXPECT_EQ(SelectedName(), "IOFramebufferI2CInterface");
  EXPECT_EQ(Read("location.hash"), "#" + kIgpu + "/SampleFramebuffer/IOFramebufferI2CInterface");
  for (const char* key : {"ArrowLeft", "ArrowLeft", "ArrowDown"}) Page().PressKey(key);
  EXPECT_EQ(Read("location.hash"), "#" + kIgpu + "/SampleFramebuffer#2");
  Read("location.hash = '#" + kIgpu + "/SampleFramebuffer#3'");
  Page().WaitUntil("location.hash.endsWith('#3') && document.querySelector('#details .entry-name')?.textContent === 'SampleFramebuffer'");
  Page().PressKey("ArrowRight");
  EXPECT_EQ(Read("document.querySelector('#tree .item[aria-selected=true] .group > .item:nth-child(2) .name')?.textContent"), "display2");
}

// Entries whose properties hold every kind of value the sample has: data (as hex and as a run of
// strings), a nested Dictionary with Int64 and Double values and an array, Dates, nil values.
const char* const kShownEntryPaths[] = {
    "IOService:/SampleACPIPlatformExpert/PCI0@0/SamplePCIRootBridge/IGPU@2",
    "IOService:/SampleACPIPlatformExpert/PCI0@0/SamplePCIRootBridge/IGPU@2/SampleGraphicsAccelerator",
    "IOService:/SampleACPIPlatformExpert/PCI0@0/SamplePCIRootBridge/LPCB@1f/SampleLPC/SMC@0/SampleSMC/TC0P",
    "IOService:/SampleACPIPlatformExpert/PCI0@0/SamplePCIRootBridge/SATA@1f,2/SampleAHCIController/PRT0@0/SampleAHCIDisk/"
    "SampleAHCIDiskDriver/SampleSSD SM0512 Media",
    "IODeviceTree:/cpus/CPU3@3",
    "IODeviceTree:/",
};

TEST_F(SamplePageTest, SelectedEntryShowsWhatShowGivesAndCopiesItsPath) {
  OpenPage(url_);
  for (const char* path : kShownEntryPaths) {
    SCOPED_TRACE(path);
    Read("location.hash = " + json(std::string("#") + path).dump());
    Page().WaitUntil("document.querySelector('#details .entry-path .path')?.textContent === " + json(path).dump());
    const json shown = RunJson({"show", path});
    const json panel = Read(kPanel);
    EXPECT_EQ(panel["name"], shown["name"]);
    EXPECT_EQ(panel["members"], json({{"IOClass", shown["class"]}, {"Busy", shown["busy"].dump()},
                                      {"RetainCount", shown["retainCount"].dump()}, {"ChildCount", shown["childCount"].dump()},
                                      {"ParentCount", shown["parentCount"].dump()}, {"DataCount", shown["dataCount"].dump()}}));
    EXPECT_EQ(panel["properties"], PanelRowsOf(shown["properties"]));
  }
  Page().AllowClipboard();
  Page().Click("#details .copy");
  EXPECT_EQ(Read("navigator.clipboard.readText()"), kShownEntryPaths[std::size(kShownEntryPaths) - 1]);
}

// Texts that the sample holds in property values alone (no name, class or key holds them): in
// Strings, an Integer of a nested Dictionary, data's text, a Double, Booleans.
const char* const kValueTexts[] = {"disk", "402653184", "PNP0C0F", "0.125", "Yes"};

TEST_F(SamplePageTest, SearchWithMatchCaseFindsWhatFindByValueFinds) {
  OpenPage(url_);
  Read("document.getElementById('match-case').click()");
  for (const char* text : kValueTexts) {
    SCOPED_TRACE(text);
    std::vector<std::string> found;
    for (const json& node : RunJson({"find", "--value", text})) found.push_back(node["path"]);
    ASSERT_FALSE(found.empty());
    Search(text);
    const std::string count = " of " + std::to_string(found.size());
    const char* const status = "document.getElementById('match-count').textContent";
    EXPECT_EQ(Read(status), "1" + count);
    std::vector<std::string> matched{Read(kPanel)["path"]};  // the search selects the first
    for (size_t i = 1; i < found.size(); ++i) {
      Page().PressKey("Enter");
      matched.push_back(Read(kPanel)["path"]);
      EXPECT_EQ(Read(status), std::to_string(i + 1) + count);
    }
    EXPECT_EQ(matched, found);
    Page().PressKey("Enter");  // round to the first again
    EXPECT_EQ(Read(kPanel)["path"], found.front());
    EXPECT_EQ(Read(status), "1" + count);
    Page().PressKey("Enter", true);  // Shift+Enter: back round to the last
    EXPECT_EQ(Read(kPanel)["path"], found.back());
    EXPECT_EQ(Read(status), std::to_string(found.size()) + count);
  }
}

// Whether the selected item's row lies within the tree pane as it is scrolled.
constexpr const char* kSelectedRowInView = R"js(
  (() => {
    const row = document.querySelector("#tree .item[aria-selected=true] > .row");
    const pane = document.getElementById("tree").getBoundingClientRect();
    const box = row.getBoundingClientRect();
    return box.top >= pane.top && box.bottom <= pane.bottom;
  })()
)js";

// Typing alone selects the first match and scrolls it into view, the box keeping the focus; Enter
// pressed at once after typing (before the search has run) moves among the matches of the text
// typed, not of the text before it.
TEST_F(SamplePageTest, SearchSelectsTheFirstMatchAndEnterAnswersTheTextTyped) {
  OpenPage(url_);
  Read("document.getElementById('match-case').click()");
  std::vector<std::string> found;
  for (const json& node : RunJson({"find", "--value", "PNP0C0F"})) found.push_back(node["path"]);
  ASSERT_GE(found.size(), 2u);
  const char* const scrollAway = "document.getElementById('tree').scrollTop = 1e6";  // the matches out of view
  Read(scrollAway);
  Search("PNP0C0F");
  EXPECT_EQ(Read(kPanel)["path"], found[0]);
  EXPECT_TRUE(Read(kSelectedRowInView));
  EXPECT_EQ(Read("document.activeElement.id"), "search");

  Search("disk");  // another text's matches first
  Read(scrollAway);
  Read("document.getElementById('search').select(); document.getElementById('match-count').dataset.state = 'typing'");
  Page().Type("PNP0C0F");
  Page().PressKey("Enter");
  Page().PressKey("Enter");
  Page().WaitUntil("document.getElementById('match-count').dataset.state === 'done'");
  EXPECT_EQ(Read(kPanel)["path"], found[2 % found.size()]);
  EXPECT_TRUE(Read(kSelectedRowInView));
  Page().SaveScreenshot(KZR_BUILD_DIR "/page-search.png");
}

// A name and a class longer than the tree pane is wide are cut on screen; the row's title (what
// hovering shows) holds both whole.
TEST_F(PageTest, LongNamesAreWholeOnHover) {
  const std::string name = "Apple UDIF read-only compressed (zlib) Media of a disk image with a long name " + std::string(30, 'x');
  const std::string className = "IOHDIXHDDriveOutKernelWithAVeryLongClassName" + std::string(40, 'y');
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"},
                              {className.c_str(), "IOService"}});
  builder.Add(builder.Add(builder.Root(), "IOPlatformExpertDevice", "Long1,1"), className, name);
  OpenPage(MakePage({"--snapshot", WriteSave(builder.Finish())}));
  const std::string row = MarkItem({"Root", "Long1,1", name}) + " > .row";
  EXPECT_EQ(Read("document.querySelector('" + row + "').title"), name + "  <class " + className + ">");
  EXPECT_TRUE(Read("(() => { const cut = (part) => part.scrollWidth > part.clientWidth;"
                   " const row = document.querySelector('" + row + "');"
                   " return cut(row.querySelector('.name')) && cut(row.querySelector('.class')); })()"));
}

// A link that names entries as `show` takes paths (names holding "/", Names without their
// @location, same-named siblings told apart by what lies below them) opens the entry `show` finds.
TEST_F(PageTest, LinksTakeComponentsAsShowDoes) {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Links1,1");
  builder.Add(builder.Add(platform, "IOService", "Keyboard / Trackpad", "80500000"), "IOService", "Keyboard / Boot", "1");
  const auto port = builder.Add(platform, "IOService", "Port");
  builder.Add(port, "IOService", "en1", "1");
  builder.Add(builder.Add(port, "IOService", "en1", "2"), "IOService", "Stack");
  const std::string save = WriteSave(builder.Finish());
  const std::string url = MakePage({"--snapshot", save});
  OpenPage(url);
  for (const char* path : {"IOService:/Keyboard / Trackpad/Keyboard / Boot", "IOService:/Port/en1/Stack"}) {
    SCOPED_TRACE(path);
    const json expected = RunJson({"show", path, "--snapshot", save})["path"];
    Read("location.hash = " + json(std::string("#") + path).dump());
    Page().WaitUntil("document.querySelector('#details .entry-path .path')?.textContent === " + expected.dump());
    EXPECT_EQ(Read(kPanel)["name"], RunJson({"show", path, "--snapshot", save})["name"]);
  }
}

}  // namespace
}  // namespace kzr::page_test
