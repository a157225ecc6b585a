// The tree in text, drawn as ioreg draws it: "+-o Name@location  <class IOClass>" below guides of
// "| " and "  ", nil names as "(nil)", down to the depth asked; with -l, each entry's properties
// below its line as `ioreg -l` lists them.
#include <snapshot/snapshot_loader.h>

#include "browser_fixture.h"
#include "model_tree.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

// Checks the text drawn by the browser's tree command in two ways: against literal drawings of the
// tiny registry, made through the fixture's Tree, and, for the sample snapshot, against a second
// drawing that DrawModel makes from the model. The literals pin down the exact guides, nil names,
// depth limits and property lines; the model drawing covers the sample's planes, without
// properties. Tree saves the registry anew on each call, so the tests share no snapshot.
class TextTreeTest : public BrowserTest {
 protected:
  std::string Tree(std::vector<std::string> options) {
    // Goes in front, so that the command name comes first and the caller's options follow the
    // snapshot.
    options.insert(options.begin(), {"tree", "--snapshot", WriteSave(MakeTinyRegistry())});
    const BrowserRun run = Run(options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  }
};

TEST_F(TextTreeTest, TinyRegistryIsDrawnLikeIoreg) {
  // An entry hands two columns down to its descendants, "| " while a sibling follows it and blanks
  // when it is the last: A passes "| " to A1 and A2, Root passes blanks to Tiny1,1.
  EXPECT_EQ(Tree({}),
            "+-o Root  <class IORegistryEntry>\n"
            "  +-o Tiny1,1  <class IOPlatformExpertDevice>\n"
            "    +-o A@1  <class TinyBus>\n"
            "    | +-o A1  <class TinyDevice>\n"
            "    | +-o A2@2  <class TinyDevice>\n"
            "    +-o B  <class TinyBus>\n"
            "    | +-o B1  <class TinyDiskDriver>\n"
            "    +-o (nil)  <class TinyDevice>\n"
            "    +-o Disk \"Q\" \\ \xCE\xA9  <class TinyDevice>\n");
}

TEST_F(TextTreeTest, DepthLimitsTheLevelsBelowTheRoot) {
  EXPECT_EQ(Tree({"--depth", "0"}), "+-o Root  <class IORegistryEntry>\n");
  EXPECT_EQ(Tree({"--depth", "1"}),
            "+-o Root  <class IORegistryEntry>\n"
            "  +-o Tiny1,1  <class IOPlatformExpertDevice>\n");
  EXPECT_EQ(Tree({"--depth", "2"}),
            "+-o Root  <class IORegistryEntry>\n"
            "  +-o Tiny1,1  <class IOPlatformExpertDevice>\n"
            "    +-o A@1  <class TinyBus>\n"
            "    +-o B  <class TinyBus>\n"
            "    +-o (nil)  <class TinyDevice>\n"
            "    +-o Disk \"Q\" \\ \xCE\xA9  <class TinyDevice>\n");
}

TEST_F(TextTreeTest, PropertiesFollowEachEntryAsIoregListsThem) {
  // Property lines start with the guides of the entry's own level, then "| " if a child is drawn
  // below it or two blanks if not: A1, with a sibling after it and no child, has "| " and then
  // blanks before its brace. Contents stand two columns further in, and a line of guides alone
  // ends the block.
  EXPECT_EQ(Tree({"-l"}),
            "+-o Root  <class IORegistryEntry>\n"
            "  | {\n"
            "  | }\n"
            "  | \n"
            "  +-o Tiny1,1  <class IOPlatformExpertDevice>\n"
            "    | {\n"
            "    | }\n"
            "    | \n"
            "    +-o A@1  <class TinyBus>\n"
            "    | | {\n"
            "    | |   \"Config\" = {\"Lanes\"=4,\"Vendor\"=\"Tiny Works\"}\n"
            "    | | }\n"
            "    | | \n"
            "    | +-o A1  <class TinyDevice>\n"
            "    | |   {\n"
            "    | |   }\n"
            "    | |   \n"
            "    | +-o A2@2  <class TinyDevice>\n"
            "    |     {\n"
            "    |     }\n"
            "    |     \n"
            "    +-o B  <class TinyBus>\n"
            "    | | {\n"
            "    | | }\n"
            "    | | \n"
            "    | +-o B1  <class TinyDiskDriver>\n"
            "    |     {\n"
            "    |       \"Protocol\" = \"Tiny\"\n"
            "    |       \"Removable\" = Yes\n"
            "    |       \"Size\" = 512\n"
            "    |       \"reg\" = <0102>\n"
            "    |     }\n"
            "    |     \n"
            "    +-o (nil)  <class TinyDevice>\n"
            "    |   {\n"
            "    |   }\n"
            "    |   \n"
            "    +-o Disk \"Q\" \\ \xCE\xA9  <class TinyDevice>\n"
            "        {\n"
            "        }\n"
            "        \n");
}

TEST_F(TextTreeTest, EntryAtTheDepthLimitKeepsItsChildrenGuideOpen) {
  // In this plane / has the child Disk Q, but depth 1 leaves that child undrawn, and the property
  // lines of / have two blanks in the column where Root, whose child is drawn, has "| ".
  EXPECT_EQ(Tree({"-l", "--depth", "1", "--plane", "IODeviceTree"}),
            "+-o Root  <class IORegistryEntry>\n"
            "  | {\n"
            "  | }\n"
            "  | \n"
            "  +-o /  <class IOPlatformExpertDevice>\n"
            "      {\n"
            "      }\n"
            "      \n");
}

TEST_F(TextTreeTest, OtherPlaneShowsItsOwnNames) {
  EXPECT_EQ(Tree({"--plane", "IODeviceTree"}),
            "+-o Root  <class IORegistryEntry>\n"
            "  +-o /  <class IOPlatformExpertDevice>\n"
            "    +-o Disk Q  <class TinyDevice>\n");
}

// The plane drawn from the model: each entry's line (its name and location in the plane; the
// platform's name alone) below the guides of its ancestors.
void DrawModel(const ModelPlane& plane, snapshot::EntryIndex entry, const std::string& guides, bool last, std::string& out) {
  // The root's first child has the plane's "PLANE:/" for its Path, which shows no location.
  const std::vector<snapshot::EntryIndex> top = plane.Children(plane.model().root);
  const bool platform = !top.empty() && top.front() == entry;
  const snapshot::PlanePlace* place = plane.model().FindPlace(entry, plane.index());
  const std::string location = place != nullptr && !place->location.empty() && !platform ? "@" + place->location : "";
  // The location is joined on before the test for emptiness, so "(nil)" stands only for an entry
  // with neither: no name and location 3 would give "@3".
  const std::string component = plane.model().NameInPlane(entry, plane.index()) + location;
  out += guides + "+-o " + (component.empty() ? "(nil)" : component) + "  <class " + plane.model().ClassOf(entry) + ">\n";
  const std::vector<snapshot::EntryIndex> children = plane.Children(entry);
  for (size_t i = 0; i < children.size(); ++i) {
    // Guides grow by two columns a level. Visited entries are not remembered, so one with two
    // parents is drawn under both, and a cycle in the plane would never end.
    DrawModel(plane, children[i], guides + (last ? "  " : "| "), i + 1 == children.size(), out);
  }
}

TEST_F(TextTreeTest, SampleIsDrawnAsItsModelInEveryPlane) {
  snapshot::RegistryModel model;
  ASSERT_FALSE(snapshot::ReadSnapshots({{SampleSnapshotPath(), ""}}, model).has_value());
  for (const std::string& plane : model.planes) {
    std::string expected;
    DrawModel(ModelPlane(model, plane), model.root, "", true, expected);
    // No --snapshot is given, so the two drawings agree only if the browser reads the sample
    // without being told to.
    const BrowserRun run = Run({"tree", "--plane", plane});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected) << plane;
  }
}

}  // namespace
}  // namespace kzr::browser_test
