// diff A B: two snapshots compared through the plug-in: entries removed and added by path
// (siblings of one name told apart by their order), properties removed, added and changed for
// the entries in both, member by member by key path; exit 0 when the same, 1 when different,
// 2 on a snapshot that does not load; a text dump and another form compared at the precision of
// the text; each file read as --snapshot reads it, or in the plane of --plane.
#include <sample_builder.h>
#include <snapshot/snapshot_writer.h>

#include "browser_fixture.h"
#include "expected_values.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;

// A hub with a stick (and its media) and a keyboard, two devices of one name and a panel; after:
// the stick gone, a camera plugged in, the hub's power added, the keyboard's layout changed, the
// second twin's speed changed and, nested, the panel's brightness.
snapshot::RegistryModel MakeMachine(bool after) {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"},
                              {"IOPlatformExpertDevice", "IOService"}, {"Bus", "IOService"}, {"Device", "IOService"}});
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Diff1,1");
  snapshot::PropertyDictionary hub{{"Ports", gen::Integer(4)}};
  if (after) hub.emplace_back("Power", gen::Boolean(true));
  const auto bus = builder.Add(platform, "Bus", "Hub", "", hub);
  if (!after) {
    const auto stick = builder.Add(bus, "Device", "Stick", "1", {{"Vendor", gen::Text("Tiny Works")}});
    builder.Add(stick, "Device", "Media", "", {{"BSD Name", gen::Text("disk3")}});
  }
  builder.Add(bus, "Device", "Keyboard", "2", {{"Layout", gen::Text(after ? "de" : "fr")}});
  if (after) builder.Add(bus, "Device", "Camera");
  builder.Add(platform, "Device", "Twin", "", {{"Speed", gen::Integer(100)}});
  builder.Add(platform, "Device", "Twin", "", {{"Speed", gen::Integer(after ? 200 : 100)}});
  builder.Add(platform, "Device", "Panel", "",
              {{"Config", gen::Dictionary({{"Brightness", gen::Integer(after ? 7 : 5)}})}, {"Name", gen::Text("Built-in")}});
  return builder.Finish();
}

class DiffTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    before_ = WriteSave(MakeMachine(false), "before.ioreg");
    after_ = WriteSave(MakeMachine(true), "after.ioreg");
  }

  std::string before_, after_;
};

TEST_F(DiffTest, TextGivesExactlyTheChanges) {
  const BrowserRun run = Run({"diff", before_, after_});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(run.out, "--- " + before_ + "\n+++ " + after_ + "\n" +
                         "@@ IOService:/Hub @@\n"
                         "+  \"Power\" = Yes\n"
                         "-IOService:/Hub/Stick@1\n"
                         "-IOService:/Hub/Stick@1/Media\n"
                         "@@ IOService:/Hub/Keyboard@2 @@\n"
                         "   \"Layout\": \"fr\" \u2192 \"de\"\n"
                         "+IOService:/Hub/Camera\n"
                         "@@ IOService:/Twin[2] @@\n"
                         "   \"Speed\": 100 \u2192 200\n"
                         "@@ IOService:/Panel @@\n"
                         "   \"Config\".\"Brightness\": 5 \u2192 7\n");
  EXPECT_EQ(run.err, "");
}

TEST_F(DiffTest, JsonGivesTheSameChanges) {
  const BrowserRun run = Run({"diff", "--json", before_, after_});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const json text = json::parse(R"j({
    "removed": ["IOService:/Hub/Stick@1", "IOService:/Hub/Stick@1/Media"],
    "added": ["IOService:/Hub/Camera"],
    "changed": [
      {"path": "IOService:/Hub", "removed": [], "added": [{"keyPath": [{"String": "Power"}], "value": {"Boolean": true}}],
       "changed": []},
      {"path": "IOService:/Hub/Keyboard@2", "removed": [], "added": [],
       "changed": [{"keyPath": [{"String": "Layout"}], "before": {"String": "fr"}, "after": {"String": "de"}}]},
      {"path": "IOService:/Twin[2]", "removed": [], "added": [],
       "changed": [{"keyPath": [{"String": "Speed"}], "before": {"Integer": 100}, "after": {"Integer": 200}}]},
      {"path": "IOService:/Panel", "removed": [], "added": [],
       "changed": [{"keyPath": [{"String": "Config"}, {"String": "Brightness"}], "before": {"Integer": 5}, "after": {"Integer": 7}}]}]})j");
  EXPECT_EQ(json::parse(run.out), text);
}

TEST_F(DiffTest, RemovedPropertiesAreListedWithTheirValues) {
  const BrowserRun run = Run({"diff", "--json", after_, before_});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const json changes = json::parse(run.out);
  EXPECT_EQ(changes["removed"], json({"IOService:/Hub/Camera"}));
  EXPECT_EQ(changes["changed"][0]["path"], "IOService:/Hub");
  EXPECT_EQ(changes["changed"][0]["removed"], json::parse(R"([{"keyPath": [{"String": "Power"}], "value": {"Boolean": true}}])"));
}

// One property "P" of the platform, before and after, and the lines diff shows for it: members of
// Dictionaries by key path, elements of arrays aligned on the equal ones, sets as sets, a value
// whole where its kind changes. Compared as `ioreg -l` texts, and as saves where they keep sets
// (an explorer's save holds a set as an array).
struct ValueChangeCase {
  const char* name;
  snapshot::PropertyValue before, after;
  std::vector<std::string> lines;  // after "@@ IOService:/Values1,1 @@"; none: the same
  bool asSaves = true;
};

void PrintTo(const ValueChangeCase& c, std::ostream* out) { *out << c.name; }

snapshot::PropertyValue Set(snapshot::PropertyArray members) { return snapshot::PropertyValue(snapshot::PropertySet{std::move(members)}); }

const ValueChangeCase kValueChanges[] = {
    {"ScalarChanged", gen::Integer(1), gen::Integer(2), {"   \"P\": 1 \u2192 2"}},
    {"NestedMemberChanged", gen::Dictionary({{"Classes", gen::Dictionary({{"IOUSBPipe", gen::Integer(27)}, {"OSObject", gen::Integer(1)}})}}),
     gen::Dictionary({{"Classes", gen::Dictionary({{"OSObject", gen::Integer(1)}, {"IOUSBPipe", gen::Integer(29)}})}}),
     {"   \"P\".\"Classes\".\"IOUSBPipe\": 27 \u2192 29"}},
    {"MembersAddedAndRemoved", gen::Dictionary({{"B", gen::Integer(2)}, {"A", gen::Integer(1)}}),
     gen::Dictionary({{"C", gen::List({gen::Integer(3)})}, {"B", gen::Integer(2)}}), {"-  \"P\".\"A\" = 1", "+  \"P\".\"C\" = (3)"}},
    {"KindChangedIsWhole", gen::Dictionary({{"A", gen::Integer(1)}}), gen::List({gen::Integer(1)}), {"   \"P\": {\"A\"=1} \u2192 (1)"}},
    {"TextBecameANumber", gen::Text("1"), gen::Integer(1), {"   \"P\": \"1\" \u2192 1"}},
    {"ElementInsertedAtTheFront", gen::List({gen::Integer(1), gen::Integer(2), gen::Integer(3)}),
     gen::List({gen::Integer(0), gen::Integer(1), gen::Integer(2), gen::Integer(3)}), {"+  \"P\"[0] = 0"}},
    {"ElementRemovedInTheMiddle", gen::List({gen::Integer(1), gen::Integer(2), gen::Integer(3)}),
     gen::List({gen::Integer(1), gen::Integer(3)}), {"-  \"P\"[1] = 2"}},
    {"ElementsAddedAtTwoPlaces", gen::List({gen::Integer(1), gen::Integer(2)}),
     gen::List({gen::Integer(0), gen::Integer(1), gen::Integer(5), gen::Integer(2), gen::Integer(9)}),
     {"+  \"P\"[0] = 0", "+  \"P\"[2] = 5", "+  \"P\"[4] = 9"}},
    {"MemberOfAnElementChanged",
     gen::List({gen::Dictionary({{"User", gen::Text("a")}, {"ID", gen::Integer(501)}}), gen::Dictionary({{"User", gen::Text("b")}, {"ID", gen::Integer(502)}})}),
     gen::List({gen::Dictionary({{"User", gen::Text("a")}, {"ID", gen::Integer(501)}}), gen::Dictionary({{"User", gen::Text("c")}, {"ID", gen::Integer(502)}})}),
     {"   \"P\"[1].\"User\": \"b\" \u2192 \"c\""}},
    {"SetInAnotherOrderIsTheSame", Set({gen::Integer(218), gen::Integer(697), gen::Integer(199)}),
     Set({gen::Integer(199), gen::Integer(218), gen::Integer(697)}), {}, false},
    {"SetMembersAddedAndRemoved", Set({gen::Integer(218), gen::Integer(697)}), Set({gen::Integer(697), gen::Integer(199)}),
     {"-  \"P\" has 218", "+  \"P\" has 199"}, false},
    {"SetInADictionary", gen::Dictionary({{"PIDs", Set({gen::Text("a")})}}), gen::Dictionary({{"PIDs", Set({gen::Text("a"), gen::Text("b")})}}),
     {"+  \"P\".\"PIDs\" has \"b\""}, false},
};

snapshot::RegistryModel MachineWithP(const snapshot::PropertyValue& value) {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"}});
  builder.Add(builder.Root(), "IOPlatformExpertDevice", "Values1,1", "", {{"P", value}, {"Same", gen::Integer(7)}});
  return builder.Finish();
}

class ValueChangeTest : public BrowserTest, public testing::WithParamInterface<ValueChangeCase> {
 protected:
  std::string WriteMachine(const snapshot::PropertyValue& value, const std::string& name, bool asSave) {
    const snapshot::RegistryModel machine = MachineWithP(value);
    return asSave ? WriteSave(machine, name + ".ioreg") : WriteTempFile(name + ".txt", *snapshot::IoregTextBytes(machine, "IOService"));
  }
};

TEST_P(ValueChangeTest, ShowsTheMembersThatDiffer) {
  for (const bool asSave : {false, true}) {
    if (asSave && !GetParam().asSaves) continue;
    SCOPED_TRACE(asSave ? "saves" : "texts");
    const std::string a = WriteMachine(GetParam().before, "a", asSave), b = WriteMachine(GetParam().after, "b", asSave);
    const BrowserRun run = Run({"diff", a, b});
    EXPECT_EQ(run.err, "");
    std::string expected = "--- " + a + "\n+++ " + b + "\n@@ IOService:/Values1,1 @@\n";
    for (const std::string& line : GetParam().lines) expected += line + "\n";
    EXPECT_EQ(run.exitCode, GetParam().lines.empty() ? 0 : 1);
    EXPECT_EQ(run.out, GetParam().lines.empty() ? "" : expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, ValueChangeTest, testing::ValuesIn(kValueChanges), CaseName());

// The JSON records of a set's members and of an element's member: the key path with the index as
// a number, a member as ioreg shows it.
TEST_F(ValueChangeTest, JsonRecordsGiveKeyPathsAndSetMembers) {
  const snapshot::PropertyValue before = gen::Dictionary({{"Users", gen::List({gen::Dictionary({{"ID", gen::Integer(501)}})})},
                                                          {"PIDs", Set({gen::Integer(218)})}});
  const snapshot::PropertyValue after = gen::Dictionary({{"Users", gen::List({gen::Dictionary({{"ID", gen::Integer(502)}})})},
                                                         {"PIDs", Set({gen::Integer(199)})}});
  const BrowserRun run = Run({"diff", "--json", WriteMachine(before, "a", false), WriteMachine(after, "b", false)});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_EQ(json::parse(run.out), json::parse(R"j({"removed": [], "added": [], "changed": [{"path": "IOService:/Values1,1",
    "removed": [{"keyPath": [{"String": "P"}, {"String": "PIDs"}], "member": "218"}],
    "added": [{"keyPath": [{"String": "P"}, {"String": "PIDs"}], "member": "199"}],
    "changed": [{"keyPath": [{"String": "P"}, {"String": "Users"}, 0, {"String": "ID"}], "before": {"Integer": 501}, "after": {"Integer": 502}}]}]})j"));
}

TEST_F(DiffTest, ASnapshotThatDoesNotLoadExitsWith2) {
  const std::string bad = WriteTempFile("bad.ioreg", "not a registry");
  for (const auto& [a, b] : {std::pair{bad, after_}, std::pair{before_, bad}}) {
    const BrowserRun run = Run({"diff", a, b});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kzr-ioreg: " + bad + ":", 0), 0u) << run.err;
  }
}

// A text dump of a device tree ("/" holds "chosen" and "options", whose "boot-args" `bootArgs`).
std::string DeviceTree(const std::string& bootArgs) {
  return "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  | }\n  | \n"
         "  +-o /  <class IOPlatformExpertDevice, id 0x100000112, registered, matched, active, busy 0, retain 42>\n    | {\n    | }\n    | \n"
         "    +-o chosen  <class IOService, id 0x100000101, !registered, !matched, active, busy 0, retain 7>\n    |   {\n    |   }\n    |   \n"
         "    +-o options  <class IODTNVRAM, id 0x100000257, registered, matched, active, busy 0, retain 70>\n        {\n"
         "          \"boot-args\" = \"" + bootArgs + "\"\n        }\n        \n";
}

// The plane diff reads its files in and compares: as --snapshot reads them (a text dump of a
// device tree as IODeviceTree, with its warning, and compared there), the plane --plane names
// winning, and a plane named with a file.
struct DiffPlaneCase {
  const char* name;
  std::vector<std::string> arguments;  // after "diff": "%a" and "%b" stand for two device trees, "%s" for an IOService tree
  int exitCode;
  std::string out;              // standard output after the two files' names (PLANE: the plane compared)
  std::string err;              // within standard error ("%a", "%b" and "%s" as in the arguments)
  size_t deviceTreeWarnings;    // of "a device tree, read as IODeviceTree"
};

void PrintTo(const DiffPlaneCase& c, std::ostream* out) { *out << c.name; }

const char kOptionsChanged[] = "@@ PLANE:/options @@\n   \"boot-args\": \"-v\" \u2192 \"-s\"\n";

const DiffPlaneCase kDiffPlanes[] = {
    {"DeviceTreesWithoutPlane", {"%a", "%b"}, 1, kOptionsChanged, "", 2},
    {"DeviceTreesInTheNamedPlane", {"--plane", "IODeviceTree", "%a", "%b"}, 1, kOptionsChanged, "", 0},
    {"DeviceTreesInAnotherNamedPlane", {"--plane", "IOService", "%a", "%b"}, 1, kOptionsChanged, "", 0},
    {"DeviceTreesNamedAsIOServiceWithTheirFiles", {"IOService=%a", "IOService=%b"}, 1, kOptionsChanged, "", 0},
    {"AServiceTreeAndADeviceTree", {"%s", "%b"}, 2, "", "kzr-ioreg: no plane \"IOService\" in %b; its planes: IODeviceTree\n", 1},
    {"ADeviceTreeAndAServiceTree", {"%a", "%s"}, 2, "", "kzr-ioreg: no plane \"IODeviceTree\" in %s; its planes: IOService\n", 1},
};

class DiffPlaneTest : public BrowserTest, public testing::WithParamInterface<DiffPlaneCase> {};

TEST_P(DiffPlaneTest, ReadsTheFilesAsSnapshotDoes) {
  const std::string a = WriteTempFile("a.txt", DeviceTree("-v")), b = WriteTempFile("b.txt", DeviceTree("-s"));
  const std::string service = WriteSave(MakeMachine(false), "s.ioreg");
  const auto filled = [&](std::string text) {
    for (const auto& [mark, path] : {std::pair{"%a", a}, std::pair{"%b", b}, std::pair{"%s", service}}) {
      for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size())) text.replace(at, 2, path);
    }
    return text;
  };
  std::vector<std::string> arguments = {"diff"};
  std::string plane = "IODeviceTree";
  for (const std::string& argument : GetParam().arguments) {
    arguments.push_back(filled(argument));
    if (argument == "IOService" || argument.rfind("IOService=", 0) == 0) plane = "IOService";
  }
  const BrowserRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  std::string out = GetParam().out;
  if (const size_t at = out.find("PLANE"); at != std::string::npos) out.replace(at, 5, plane);
  if (!out.empty()) out = "--- " + arguments[arguments.size() - 2] + "\n+++ " + arguments.back() + "\n" + out;
  EXPECT_EQ(run.out, out);
  EXPECT_NE(run.err.find(filled(GetParam().err)), std::string::npos) << run.err;
  size_t warnings = 0;
  for (size_t at = run.err.find("a device tree, read as IODeviceTree"); at != std::string::npos; at = run.err.find("a device tree", at + 1)) ++warnings;
  EXPECT_EQ(warnings, GetParam().deviceTreeWarnings) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Planes, DiffPlaneTest, testing::ValuesIn(kDiffPlanes), CaseName());

// One registry of data values as a save and as `ioreg -l` text, which cannot tell how many NULs
// end printable data: compared with each other at the text's precision they are the same, but a
// byte that the text does show still differs; two saves are compared whole.
struct DataPairCase {
  const char* name;
  std::string before, after;  // the data of "Blob" in A and in B
  bool textB;                 // B is written as text, else as a save
  int exitCode;
};

void PrintTo(const DataPairCase& pair, std::ostream* out) { *out << pair.name; }

const DataPairCase kDataPairs[] = {
    {"TextWithoutItsNul", std::string("Mac-F65AE981\0", 13), std::string("Mac-F65AE981\0", 13), true, 0},
    {"TextWithoutNul", "pci8086", "pci8086", true, 0},
    {"TextsWithPadding", std::string("ZK\0\0", 4), std::string("ZK\0\0", 4), true, 0},
    {"TwoTexts", std::string("a\0b", 3), std::string("a\0b", 3), true, 0},
    {"Hex", std::string("\0\x01\x02", 3), std::string("\0\x01\x02", 3), true, 0},
    {"TextThatDiffers", std::string("pci8086\0", 8), std::string("pci8087\0", 8), true, 1},
    {"HexThatDiffersInAZero", std::string("\x01\0", 2), std::string("\x01\0\0", 3), true, 1},
    {"SavesDifferingInTheirNuls", std::string("ZK\0\0", 4), std::string("ZK\0", 3), false, 1},
};

snapshot::RegistryModel MachineWithBlob(const std::string& bytes) {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"}});
  snapshot::PropertyValue blob(snapshot::PropertyData{{bytes.begin(), bytes.end()}});
  builder.Add(builder.Root(), "IOPlatformExpertDevice", "Data1,1", "", {{"Blob", blob}, {"Nested", gen::List({blob})}});
  return builder.Finish();
}

class DataPrecisionTest : public BrowserTest, public testing::WithParamInterface<DataPairCase> {};

TEST_P(DataPrecisionTest, ComparesAtThePrecisionOfTheTextForm) {
  const std::string a = WriteSave(MachineWithBlob(GetParam().before), "a.ioreg");
  const snapshot::RegistryModel after = MachineWithBlob(GetParam().after);
  const std::string b = GetParam().textB ? WriteTempFile("b.txt", *snapshot::IoregTextBytes(after, "IOService")) : WriteSave(after, "b.ioreg");
  for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
    const BrowserRun run = Run({"diff", first, second});
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.out << run.err;
    EXPECT_EQ(run.out.empty(), GetParam().exitCode == 0) << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, DataPrecisionTest, testing::ValuesIn(kDataPairs),
                         [](const testing::TestParamInfo<DataPairCase>& info) { return std::string(info.param.name); });

// A save compared with itself: no difference, in text or JSON, on the sample and every real save.
class SelfDiffTest : public BrowserTest, public testing::WithParamInterface<std::string> {};

TEST_P(SelfDiffTest, ASaveIsTheSameAsItself) {
  const std::string file = SnapshotOfCase(GetParam());
  const BrowserRun text = Run({"diff", file, file});
  EXPECT_EQ(text.exitCode, 0) << text.err;
  EXPECT_EQ(text.out, "");
  const BrowserRun asJson = Run({"diff", "--json", file, file});
  EXPECT_EQ(asJson.exitCode, 0) << asJson.err;
  EXPECT_EQ(json::parse(asJson.out), json::parse(R"({"removed": [], "added": [], "changed": []})"));
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SelfDiffTest, SampleAndSaveFiles(), std::identity(), SaveFileTestName);

}  // namespace
}  // namespace kzr::browser_test
