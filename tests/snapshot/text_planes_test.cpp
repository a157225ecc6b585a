// The plane a text dump or an `ioreg -a` list loads into: the one named with the file
// (PLANE=FILE) or by a "PLANE:" line before a text's tree; where neither names one, IODeviceTree
// for a device tree (its "/" holds the nodes a device tree has; a warning says so and how to say
// otherwise), IOService for any other. A plane given by two files is refused in one message naming the earlier file, how it
// told the plane and how to load a file as another plane.
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

namespace kzr::snapshot_test {
namespace {

std::string Entry(const std::string& drawing, const std::string& name, const std::string& className, int id) {
  return drawing + "+-o " + name + "  <class " + className + ", id 0x" + std::to_string(id) + ", retain 4>\n";
}

// A root holding a platform entry named `platform`, which holds `children` (each without children).
std::string Tree(const std::string& platform, const std::vector<std::string>& children, int firstId = 10) {
  std::string text = "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  | }\n  | \n" +
                     Entry("  ", platform, "IOPlatformExpertDevice", firstId) + "    | {\n    | }\n    | \n";
  for (size_t i = 0; i < children.size(); ++i) {
    const bool last = i + 1 == children.size();
    text += Entry("    ", children[i], "IOService", firstId + 1 + static_cast<int>(i)) + (last ? "        {\n        }\n        \n" : "    |   {\n    |   }\n    |   \n");
  }
  return text;
}

const std::string kDeviceTree = Tree("/", {"chosen", "cpus", "options"});
const std::string kServiceTree = Tree("Mac1,1", {"AppleACPIPlatformExpert", "IOPMrootDomain"}, 30);

// The tree of the text dump at `path` as `ioreg -a` prints it: an XML property list.
std::string AsList(const std::string& path) {
  snapshot::RegistryModel model;
  EXPECT_FALSE(snapshot::ReadSnapshots({{path, "IOService"}}, model));
  return snapshot::IoregPlistBytes(model, "IOService", snapshot::PlistForm::Xml).value_or("");
}

// One file of a load: its name in the test's folder, the plane named before it, its text (written
// as `ioreg -a` prints that tree where `list`).
struct File {
  const char* name;
  const char* plane;
  std::string text;
  bool list = false;
};

struct PlaneCase {
  const char* name;
  std::vector<File> files;
  std::vector<std::string> planes;    // where the load succeeds: the planes whose root has children, in order
  std::vector<std::string> warnings;  // each after "<file>: " ("%" stands for the file's path)
  std::string error;                  // where it is refused: the message after "<last file>: " ("%a", "%b": the paths)
};

void PrintTo(const PlaneCase& c, std::ostream* out) { *out << c.name; }

const char* const kDeviceTreeWarning = "line 1: a device tree, read as IODeviceTree (IOService=% reads it as IOService)";
const char* const kDeviceTreeListWarning = "a device tree, read as IODeviceTree (IOService=% reads it as IOService)";

const PlaneCase kCases[] = {
    {"DeviceTreeNamedWithoutPlane", {{"a.txt", "", kDeviceTree}}, {"IODeviceTree"}, {kDeviceTreeWarning}, ""},
    {"DeviceTreeNamedAsIOService", {{"a.txt", "IOService", kDeviceTree}}, {"IOService"}, {}, ""},
    {"DeviceTreeNamedAsIODeviceTree", {{"a.txt", "IODeviceTree", kDeviceTree}}, {"IODeviceTree"}, {}, ""},
    {"DeviceTreeAfterItsHeading", {{"a.txt", "", "IODeviceTree:\n" + kDeviceTree}}, {"IODeviceTree"}, {}, ""},
    {"ServiceTreeNamedWithoutPlane", {{"a.txt", "", kServiceTree}}, {"IOService"}, {}, ""},
    {"PlatformSlashWithoutDeviceTreeNodes", {{"a.txt", "", Tree("/", {"AppleACPIPlatformExpert"})}}, {"IOService"}, {}, ""},
    {"DeviceTreeNodesUnderAnotherPlatform", {{"a.txt", "", Tree("Mac1,1", {"chosen", "options"})}}, {"IOService"}, {}, ""},
    {"ServiceAndDeviceTreeNamedWithoutPlanes",
     {{"a.txt", "", kServiceTree}, {"b.txt", "", kDeviceTree}},
     {"IOService", "IODeviceTree"},
     {"line 1: a device tree"},
     ""},
    {"DeviceTreeThenItsPlaneNamed",
     {{"a.txt", "", kDeviceTree}, {"b.txt", "IODeviceTree", kDeviceTree}},
     {},
     {},
     "plane IODeviceTree is given by an earlier file too: %a (its tree is a device tree); a plane named before a file's name loads it "
     "as that plane (IOService=%a)"},
    {"TwoFilesNamedWithoutPlanes",
     {{"a.txt", "", kServiceTree}, {"b.txt", "", kServiceTree}},
     {},
     {},
     "plane IOService is given by an earlier file too: %a (the plane of a file named without one); a plane named before a file's name "
     "loads it as that plane (IODeviceTree=%a)"},
    {"APlaneNamedTwice",
     {{"a.txt", "IOUSB", kServiceTree}, {"b.txt", "IOUSB", kServiceTree}},
     {},
     {},
     "plane IOUSB is given by an earlier file too: %a; a plane named before a file's name loads it as that plane (IOService=%b)"},
    {"TreeAfterAHeadingThenTheSamePlaneNamed",
     {{"a.txt", "", "IODeviceTree:\n" + kDeviceTree}, {"b.txt", "IODeviceTree", kDeviceTree}},
     {},
     {},
     "plane IODeviceTree is given by an earlier file too: %a (its line 1 \"IODeviceTree:\"); a plane named before a file's name loads "
     "it as that plane (IOService=%a)"},
    {"DeviceTreeListNamedWithoutPlane", {{"a.plist", "", kDeviceTree, true}}, {"IODeviceTree"}, {kDeviceTreeListWarning}, ""},
    {"DeviceTreeListNamedAsIOService", {{"a.plist", "IOService", kDeviceTree, true}}, {"IOService"}, {}, ""},
    {"ServiceTreeListNamedWithoutPlane", {{"a.plist", "", kServiceTree, true}}, {"IOService"}, {}, ""},
    {"ServiceTreeAndDeviceTreeListsNamedWithoutPlanes",
     {{"a.plist", "", kServiceTree, true}, {"b.plist", "", kDeviceTree, true}},
     {"IOService", "IODeviceTree"},
     {"a device tree"},
     ""},
    {"DeviceTreeListThenItsPlaneNamed",
     {{"a.plist", "", kDeviceTree, true}, {"b.txt", "IODeviceTree", kDeviceTree}},
     {},
     {},
     "plane IODeviceTree is given by an earlier file too: %a (its tree is a device tree); a plane named before a file's name loads it "
     "as that plane (IOService=%a)"},
};

std::string WithPaths(std::string text, const std::string& a, const std::string& b) {
  for (const auto& [mark, path] : {std::pair<std::string, std::string>{"%a", a}, {"%b", b}, {"%", a}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size())) text.replace(at, mark.size(), path);
  }
  return text;
}

class TextPlaneTest : public SnapshotTest, public testing::WithParamInterface<PlaneCase> {};

TEST_P(TextPlaneTest, LoadsIntoThePlaneItsTextOrNameTells) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const File& file : GetParam().files) sources.push_back({WriteTempFile(file.name, file.list ? AsList(WriteTempFile("tree.txt", file.text)) : file.text), file.plane});
  const std::string a = sources.front().path, b = sources.back().path;
  std::vector<std::string> warnings;
  const std::optional<std::string> error = snapshot::LoadSnapshots(sources, &warnings);
  if (!GetParam().error.empty()) {
    EXPECT_EQ(error, b + ": " + WithPaths(GetParam().error, a, b));
    EXPECT_EQ(kzr::iokit::EntryCount(), 1u);
    return;
  }
  ASSERT_FALSE(error) << *error;
  ASSERT_EQ(warnings.size(), GetParam().warnings.size()) << (warnings.empty() ? "" : warnings.front());
  for (size_t i = 0; i < warnings.size(); ++i) {
    const std::string shown = WithPaths(GetParam().warnings[i], sources[i].path, b);
    EXPECT_EQ(warnings[i].rfind(sources.back().path + ": " + shown, 0), 0u) << warnings[i];
  }
  std::vector<std::string> planes;
  for (const std::string& plane : kzr::iokit::PlaneNames()) {
    if (WalkRegistry(plane).size() > 1) planes.push_back(plane);
  }
  EXPECT_EQ(planes, GetParam().planes);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextPlaneTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

TEST_F(SnapshotTest, APlaneGivenByASaveAndATextNamesTheTextToLoadAsAnother) {
  const std::string save = WriteTempFile("a.ioreg", snapshot::IoregSaveBytes(snapshot::MakeSyntheticRegistry({5, 2, 0, 0})));
  const std::string text = WriteTempFile("b.txt", kServiceTree);
  EXPECT_EQ(snapshot::LoadSnapshots({{save, ""}, {text, ""}}),
            text + ": plane IOService is given by an earlier file too: " + save +
                " (a save holds every plane); a plane named before a file's name loads it as that plane (IODeviceTree=" + text + ")");
  EXPECT_EQ(snapshot::LoadSnapshots({{save, ""}, {save, ""}}),
            save + ": plane IOService is given by an earlier file too: " + save +
                " (a save holds every plane); load one of the saves alone or with files of other planes");
}

}  // namespace
}  // namespace kzr::snapshot_test
