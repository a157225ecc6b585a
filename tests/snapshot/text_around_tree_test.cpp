// Text that a person or a tool put around an `ioreg` tree or an `ioreg -a` list (a prompt and its
// command, a heading, a mail's headers and signature, a web upload's boundaries, a Markdown
// fence) is left out with one warning naming its first line and how many there are; nothing is
// refused for it. A tree stops at a line that can be no line of it (what follows is left out too,
// a later tree read as its own), never inside a value that runs over several lines; a list runs
// from the line that starts it ("<?xml", "<!DOCTYPE", "<plist") to its "</plist>".
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

#include <algorithm>

namespace kzr::snapshot_test {
namespace {

// Lines 1 to 14: the root, "A" (line 6) with a property, "B" (line 11).
const std::string kDump =
    "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n"
    "  | {\n"
    "  |   \"IORegistryPlanes\" = {\"IOService\"=\"IOService\",\"IODeviceTree\"=\"IODeviceTree\"}\n"
    "  | }\n"
    "  | \n"
    "  +-o A  <class IOService, id 0x100000102, registered, matched, active, busy 0, retain 4>\n"
    "  |   {\n"
    "  |     \"Version\" = 7\n"
    "  |   }\n"
    "  |   \n"
    "  +-o B  <class IOService, id 0x100000103, registered, matched, active, busy 0, retain 4>\n"
    "      {\n"
    "      }\n"
    "      \n";

// The same tree as `ioreg -a` prints it (lines 1 to 12).
const std::string kList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n"
    "<dict>\n"
    "\t<key>IORegistryEntryChildren</key>\n"
    "\t<array>\n"
    "\t\t<dict><key>IOObjectClass</key><string>IOService</string><key>IORegistryEntryID</key><integer>4294967554</integer>"
    "<key>IORegistryEntryName</key><string>A</string><key>Version</key><integer>7</integer></dict>\n"
    "\t\t<dict><key>IOObjectClass</key><string>IOService</string><key>IORegistryEntryID</key><integer>4294967555</integer>"
    "<key>IORegistryEntryName</key><string>B</string></dict>\n"
    "\t</array>\n"
    "\t<key>IOObjectClass</key><string>IORegistryEntry</string><key>IORegistryEntryID</key><integer>4294967552</integer>"
    "<key>IORegistryEntryName</key><string>Root</string>\n"
    "</dict>\n"
    "</plist>\n";

// The device tree of the same machine (lines 1 to 16): "/" (line 5) holds "chosen" and "options".
const std::string kDeviceTree =
    "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n"
    "  | {\n"
    "  | }\n"
    "  | \n"
    "  +-o /  <class IOPlatformExpertDevice, id 0x100000112, registered, matched, active, busy 0, retain 42>\n"
    "    | {\n"
    "    | }\n"
    "    | \n"
    "    +-o chosen  <class IOService, id 0x100000101, !registered, !matched, active, busy 0, retain 7>\n"
    "    |   {\n"
    "    |   }\n"
    "    |   \n"
    "    +-o options  <class IODTNVRAM, id 0x100000257, registered, matched, active, busy 0, retain 70>\n"
    "        {\n"
    "        }\n"
    "        \n";

// Turns each line feed into CRLF and keeps other characters as they are, so "a\nb" becomes
// "a\r\nb". The upload cases pass the whole file through it, so the lines of the tree or list end
// in CRLF too and must still read as they do with a bare line feed. Text that already holds CRLF
// would come out with a second carriage return.
std::string WithCrlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The first `lines` lines of `text`.
std::string Head(const std::string& text, size_t lines) {
  // `end` is the offset just after the last line taken. For two lines of "a\nb\nc\n" it goes 0, 2,
  // 4, and the result is "a\nb\n", its last line end included.
  size_t end = 0;
  // `text` must hold at least `lines` line ends. Past the last one find gives npos, and npos + 1
  // wraps to 0, so the search would start over at the front.
  for (size_t i = 0; i < lines; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// What a walk of one plane has to give. The names alone are compared, not depths or classes.
struct PlaneNames {
  const char* plane;
  std::vector<std::string> names;  // in the order of the walk
};

// One file and what loading it must give. A case with several trees lists one element of `planes`
// for each tree, since each tree goes to a plane of its own.
struct AroundCase {
  const char* name;
  std::string text;
  // Only the planes listed here are walked, so a tree that may land in another plane needs its own
  // element.
  std::vector<PlaneNames> planes;
  std::vector<std::string> warnings;  // each the start of one warning after "<file>: "
};

// googletest finds this overload through the namespace of the type. Without it a failing case
// would be printed as raw bytes instead of its name.
void PrintTo(const AroundCase& c, std::ostream* out) { *out << c.name; }

// A parent comes before its children, and siblings follow in the order drawn. Cases whose tree
// stops early list only "Root" and "A", because "B" then falls into the text left out.
const std::vector<std::string> kAll = {"Root", "A", "B"};
// "chosen" and "options" are children of "/", which is itself a child of "Root".
const std::vector<std::string> kDeviceTreeNames = {"Root", "/", "chosen", "options"};

const AroundCase kCases[] = {
    {"TheTreeAlone", kDump, {{"IOService", kAll}}, {}},
    {"PromptAndCommandBefore", "mac:~ user$ ioreg -l -w0\n" + kDump, {{"IOService", kAll}},
     {"line 1: 1 line around the tree is left out (a prompt, a heading, mail or upload text?)"}},
    {"PromptAfterWithoutLineEnd", "$ ioreg -l\n" + kDump + "mac:~ user$ ", {{"IOService", kAll}}, {"line 1: 2 lines around the tree are left out"}},
    {"HeadingOfItsPlane", "IOService:\n" + kDump, {{"IOService", kAll}}, {}},
    {"HeadingOfAnotherPlane", "\nIODeviceTree:\n\n" + kDump, {{"IODeviceTree", kAll}}, {}},
    {"HeadingOfNoPlaneTheRootLists", "Output:\n" + kDump, {{"IOService", kAll}}, {"line 1: 1 line around the tree is left out"}},
    {"HeadingThatNoTreeFollows", "Result:\nas asked, my registry:\n" + kDump, {{"IOService", kAll}}, {"line 1: 2 lines around the tree"}},
    {"MailHeadersAndSignature",
     "From: owner@example.org\nSubject: my ioreg\nContent-Type: text/plain; charset=utf-8\n\n" + kDump + "\n-- \nSent from my Mac\n",
     {{"IOService", kAll}},
     {"line 1: 5 lines around the tree are left out"}},
    {"WebUploadBoundaries",
     WithCrlf("------WebKitFormBoundary7MA4YWxkTrZu0gW\nContent-Disposition: form-data; name=\"file\"; filename=\"ioreg.txt\"\n"
              "Content-Type: text/plain\n\n" +
              kDump + "\n------WebKitFormBoundary7MA4YWxkTrZu0gW--\n"),
     {{"IOService", kAll}},
     {"line 1: 4 lines around the tree are left out"}},
    {"MarkdownFence", "```text\n" + kDump + "```\n", {{"IOService", kAll}}, {"line 1: 2 lines around the tree are left out"}},
    {"TextOverSeveralLinesIsNoTextAround",
     Head(kDump, 7) + "  |     \"Hardware\" = \"vendorid: 0x14e4\n------WebKitFormBoundary7MA4YWxkTrZu0gW\nSubject: x\n\"\n" + kDump.substr(Head(kDump, 8).size()),
     {{"IOService", kAll}},
     {}},
    {"TextBetweenEntriesStopsTheTree", Head(kDump, 10) + "hello world\n" + kDump.substr(Head(kDump, 10).size()), {{"IOService", {"Root", "A"}}},
     {"line 10: the tree ends before the entries that the drawing of line 7 announces", "line 11: 4 lines around the tree are left out"}},
    {"TextInsideOpenPropertiesStopsTheTree", Head(kDump, 8) + "------WebKitFormBoundary7MA4YWxkTrZu0gW--\n", {{"IOService", {"Root", "A"}}},
     {"line 8: cut off inside the properties of \"A\" (line 6): the entry keeps those shown whole, marked clipped",
      "line 9: 1 line around the tree is left out"}},
    {"TwoTreesWithTheirCommands", "$ ioreg -l\n" + kDump + "$ ioreg -l -p IODeviceTree\n" + kDeviceTree + "$ \n",
     {{"IOService", kAll}, {"IODeviceTree", kDeviceTreeNames}},
     {"line 17: a device tree", "line 1: 3 lines around the tree are left out"}},
    {"TwoTreesOneAfterTheOther", kDump + kDeviceTree, {{"IOService", kAll}, {"IODeviceTree", kDeviceTreeNames}}, {"line 15: a device tree"}},
    {"TheListAlone", kList, {{"IOService", kAll}}, {}},
    {"ListAfterAPromptAndCommand", "mac:~ user$ ioreg -a -l\n" + kList, {{"IOService", kAll}},
     {"line 1: 1 line around the property list is left out (a prompt, a heading, mail or upload text?)"}},
    {"ListAfterAHeading", "IOService:\n\n" + kList, {{"IOService", kAll}}, {"line 1: 1 line around the property list is left out"}},
    {"ListWithAPromptAfterIt", "\n" + kList + "\nmac:~ user$ ", {{"IOService", kAll}}, {"line 15: 1 line around the property list is left out"}},
    {"ListWithTextOnItsClosingLine", kList.substr(0, kList.size() - 1) + "mac:~ user$ exit\n", {{"IOService", kAll}},
     {"line 12: 1 line around the property list is left out"}},
    {"ListInAMailWithItsSignature",
     "From: owner@example.org\nSubject: my ioreg -a\nContent-Type: text/plain; charset=utf-8\n\n" + kList + "\n-- \nSent from my Mac\n",
     {{"IOService", kAll}},
     {"line 1: 5 lines around the property list are left out"}},
    {"ListInsideAWebUpload",
     WithCrlf("------WebKitFormBoundary7MA4YWxkTrZu0gW\nContent-Disposition: form-data; name=\"file\"; filename=\"ioreg.plist\"\n"
              "Content-Type: application/xml\n\n" +
              kList + "------WebKitFormBoundary7MA4YWxkTrZu0gW--\n"),
     {{"IOService", kAll}},
     {"line 1: 4 lines around the property list are left out"}},
    {"ListInAMarkdownFence", "```xml\n" + kList + "```\n", {{"IOService", kAll}}, {"line 1: 2 lines around the property list are left out"}},
};

// Keeps the order of the walk, so comparing the result also checks the order of siblings.
std::vector<std::string> NamesOf(const std::vector<WalkedEntry>& walk) {
  std::vector<std::string> names;
  for (const WalkedEntry& entry : walk) names.push_back(entry.name);
  return names;
}

class TextAroundTreeTest : public SnapshotTest, public testing::WithParamInterface<AroundCase> {};

// Goes through the whole load into the registry, then checks the warnings and after them the tree,
// so a case fails if text around the tree is refused, reported wrongly or taken for entries.
TEST_P(TextAroundTreeTest, IsLeftOutWithOneWarning) {
  const std::string path = WriteTempFile("dump.txt", GetParam().text);
  std::vector<std::string> warnings;
  // The empty second member names no plane for the file, so the plane has to come from the text: a
  // heading, or the tree or list itself.
  const std::optional<std::string> error = snapshot::LoadSnapshots({{path, ""}}, &warnings);
  // The streamed message is evaluated only on failure, so `error` is dereferenced only when it
  // holds a text.
  ASSERT_FALSE(error) << *error;
  // Stops the test on a different count, because the loop below indexes both lists with the same
  // `i`. The message shows the first warning, if there is one, to tell what was unexpected.
  ASSERT_EQ(warnings.size(), GetParam().warnings.size()) << (warnings.empty() ? "" : warnings.front());
  // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
  // cases can therefore leave out the rest of a long warning.
  for (size_t i = 0; i < warnings.size(); ++i) EXPECT_EQ(warnings[i].rfind(path + ": " + GetParam().warnings[i], 0), 0u) << warnings[i];
  for (const PlaneNames& plane : GetParam().planes) EXPECT_EQ(NamesOf(WalkRegistry(plane.plane)), plane.names) << plane.plane;
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, TextAroundTreeTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AroundCase>& info) { return std::string(info.param.name); });

// The table above checks only entry names and warnings for such a value. This test reads into a
// model instead of the registry and looks at the value itself.
TEST_F(SnapshotTest, AValueOverSeveralLinesHoldsTheLinesThatLookLikeTextAround) {
  snapshot::RegistryModel model;
  const std::string text =
      Head(kDump, 7) + "  |     \"Hardware\" = \"vendorid: 0x14e4\nSubject: x\n\"\n" + kDump.substr(Head(kDump, 8).size());
  // The returned optional holds an error text on failure, so an empty one means that the file was
  // read.
  ASSERT_FALSE(snapshot::ReadSnapshots({{WriteTempFile("dump.txt", text), ""}}, model));
  // The entry is looked up by name, so the test does not depend on where the reader puts it among
  // the entries.
  const auto a = std::find_if(model.entries.begin(), model.entries.end(), [](const auto& entry) { return entry.name == "A"; });
  ASSERT_NE(a, model.entries.end());
  const snapshot::PropertyValue* value = snapshot::FindMember(*a->properties.As<snapshot::PropertyDictionary>(), "Hardware");
  ASSERT_NE(value, nullptr);
  // Both line ends belong to the value, the one before the closing quote too; losing a line or
  // trimming the end would fail here.
  EXPECT_EQ(*value, snapshot::PropertyValue(std::string("vendorid: 0x14e4\nSubject: x\n")));
}

}  // namespace
}  // namespace kzr::snapshot_test
