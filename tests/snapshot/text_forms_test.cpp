// Each form of line that `ioreg` text holds reads as the value or entry it shows: property
// values of every kind (quoted texts with quotes inside, texts over several lines, numbers in
// decimal and hex, Yes/No, data in hex and printable, arrays and dictionaries nested), values
// and keys that ioreg clipped at its width (marked with its "$"), and entry lines of new and
// old ioreg, whole and clipped.
#include "property_makers.h"
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyArray;
using snapshot::PropertyData;
using snapshot::PropertyDate;
using snapshot::PropertyDictionary;
using snapshot::PropertyValue;


// One property line and the single key and value it must give. RootWithProperty puts the line into
// a tree, since the reader takes whole files.
struct PropertyCase {
  const char* name;
  std::string line;  // after the drawing; "\n" starts a line of its own
  // Without its quotes. A line cut inside the key keeps the mark in it: "IOPCIExpressLinkSta$" is
  // the key, and the value is then just "$".
  std::string key;
  // A clipped value is expected as the text that was shown, with its opening quote or bracket and
  // the "$". So 12345$ gives the text "12345$" and not the number 12345, which could be mistaken
  // for the whole value.
  PropertyValue value;
};

void PrintTo(const PropertyCase& property, std::ostream* out) { *out << property.name; }

// Integers are held in 64 signed bits, so 18446744073709551615, which is 2^64 - 1, has every bit
// set and reads as -1. Data shown as texts gets a zero byte after each one: "pci8086,9c3" gives 11
// + 1 bytes and "pciclass,0c0330" 15 + 1, together 28. The lengths passed to std::string are
// needed because a plain literal would end at its first zero byte. Only the outer pair of quotes
// delimits a text, so quotes inside it stay, as in TextInQuotes.
const PropertyCase kProperties[] = {
    {"Text", "\"IOName\" = \"pci8086,9c3\"", "IOName", Text("pci8086,9c3")},
    {"EmptyText", "\"IOLocation\" = \"\"", "IOLocation", Text("")},
    {"TextInQuotes", "\"BuildTag\" = \"\"AirPortFamily-1200.32\"\"", "BuildTag", Text("\"AirPortFamily-1200.32\"")},
    {"NotSerializable", "\"IOBusyInterest\" = \"IOCommand is not serializable\"", "IOBusyInterest", Text("IOCommand is not serializable")},
    {"TextWithDelimiters", "\"Path\" = \"a, b (c) {d}=<e>\"", "Path", Text("a, b (c) {d}=<e>")},
    {"TextOverLines", "\"Version\" = \"vendorid: 0x14e4\ndeviceid: 0x4328\n\"", "Version", Text("vendorid: 0x14e4\ndeviceid: 0x4328\n")},
    {"NonAsciiKeyAndText", "\"Écran\" = \"内蔵\"", "Écran", Text("内蔵")},
    {"Decimal", "\"IOProbeScore\" = 10000", "IOProbeScore", Integer(10000)},
    {"Hex", "\"IOProbeScore\" = 0x2710", "IOProbeScore", Integer(10000)},
    {"Negative", "\"Amperage\" = -1204", "Amperage", Integer(-1204)},
    {"UnsignedAbove63Bits", "\"Limit\" = 18446744073709551615", "Limit", Integer(-1)},
    {"Real", "\"Temperature\" = 30.6", "Temperature", PropertyValue(30.6)},
    {"RealWithExponent", "\"Tiny\" = 1e-300", "Tiny", PropertyValue(1e-300)},
    {"Yes", "\"IOBuiltin\" = Yes", "IOBuiltin", PropertyValue(true)},
    {"No", "\"IOBuiltin\" = No", "IOBuiltin", PropertyValue(false)},
    {"HexData", "\"reg\" = <0a1B00ff>", "reg", Bytes(std::string("\x0a\x1b\x00\xff", 4))},
    {"EmptyData", "\"reg\" = <>", "reg", Bytes("")},
    {"PrintableData", "\"model\" = <\"MacBook4,1\">", "model", Bytes(std::string("MacBook4,1\0", 11))},
    {"PrintableTexts", "\"compatible\" = <\"pci8086,9c3\",\"pciclass,0c0330\">", "compatible",
     Bytes(std::string("pci8086,9c3\0pciclass,0c0330\0", 28))},
    {"Date", "\"Last Read\" = <date 424167330.5>", "Last Read", PropertyValue(PropertyDate{424167330.5})},
    {"Arrays", "\"Ranges\" = (0,\"a,b\",(),(2,<01>))", "Ranges",
     PropertyValue(PropertyArray{Integer(0), Text("a,b"), PropertyValue(PropertyArray{}), PropertyValue(PropertyArray{Integer(2), Bytes("\x01")})})},
    {"Dictionaries", "\"Users\" = ({\"OnConsole\"=Yes,\"Name\"=\"0000 0000\",\"Inner\"={}})", "Users",
     PropertyValue(PropertyArray{PropertyValue(PropertyDictionary{
         {"OnConsole", PropertyValue(true)}, {"Name", Text("0000 0000")}, {"Inner", PropertyValue(PropertyDictionary{})}})})},
    {"TextOverLinesInAnArray", "\"Notes\" = (\"first\nsecond\",3)", "Notes", PropertyValue(PropertyArray{Text("first\nsecond"), Integer(3)})},
    {"ClippedText", "\"IOName\" = \"pci8086,9c$", "IOName", Text("\"pci8086,9c$")},
    {"ClippedArray", "\"Ranges\" = (0,6553$", "Ranges", Text("(0,6553$")},
    {"ClippedNumber", "\"Size\" = 12345$", "Size", Text("12345$")},
    {"ClippedAfterTheKey", "\"IOPCIExpressLinkStatus\" =$", "IOPCIExpressLinkStatus", Text("$")},
    {"ClippedKey", "\"IOPCIExpressLinkSta$", "IOPCIExpressLinkSta$", Text("$")},
    {"ClippedLineOfATextOverLines", "\"Version\" = \"vendorid: 0x14e4\ndeviceid: 0x43$", "Version",
     Text("\"vendorid: 0x14e4\ndeviceid: 0x43$")},
};

// A root with the one property line; the lines of a text over several lines stand as they are.
std::string RootWithProperty(const std::string& line) {
  // The drawing "  |   " goes before the first line only. After a "\n" in `line` the text goes on
  // at the left edge, as ioreg prints it, so the reader has to find the end of the value by its
  // closing quote or its "$".
  return "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  |   " + line + "\n  | }\n  | \n";
}

class TextPropertyTest : public SnapshotTest, public testing::WithParamInterface<PropertyCase> {};

// No list for warnings is passed, so this test checks the value alone, even for clipped lines.
TEST_P(TextPropertyTest, ReadsAsTheValueShown) {
  snapshot::RegistryModel model;
  const std::optional<std::string> error = snapshot::ReadSnapshots({{WriteTempFile("p.txt", RootWithProperty(GetParam().line)), ""}}, model);
  ASSERT_FALSE(error) << *error;
  const PropertyDictionary expected = {{GetParam().key, GetParam().value}};
  // Compares the whole dictionary and not just one member, so a stray second property fails too,
  // such as one made from a later line of a text over several lines.
  EXPECT_EQ(model.entries[model.root].properties, PropertyValue(expected));
}

INSTANTIATE_TEST_SUITE_P(Lines, TextPropertyTest, testing::ValuesIn(kProperties),
                         [](const testing::TestParamInfo<PropertyCase>& info) { return std::string(info.param.name); });

// One entry line and the fields it must give. Where the line is cut before a field, the expected
// value is the default for that field.
struct EntryCase {
  const char* name;
  // The name ends at the two spaces before "<class", so EmptyName starts with those two spaces.
  std::string line;  // after "+-o "
  std::string entryName;
  // The part after "@", empty if there is none. In ClippedInTheName the cut falls inside this
  // part, so nothing is split off and the whole "AppleUSBXHCI@1400$" is the name.
  std::string location;
  // Holds as much of the class as was shown, with the "$"; a line cut before the class name gives
  // "$" alone.
  std::string className;
  uint64_t id;  // 0: none taken from the line
  // Read from both "retain 8" and the older "retain count 7"; 1 where the line is cut before it.
  uint32_t retainCount;
  // The number after "busy" without the time in brackets: "busy 2 (9 ms)" gives 2. It is 0 where
  // the line does not show it.
  uint32_t busyState;
};

void PrintTo(const EntryCase& entry, std::ostream* out) { *out << entry.name; }

// An ID that was cut is not used: ClippedInTheId shows 0x1000$, whose digits could belong to many
// IDs, so the case expects 0 here and a new ID in the model. ClippedInTheAttributes is cut later,
// after a whole ID, and keeps it.
const EntryCase kEntries[] = {
    {"Service", "CPU0@0  <class IOACPIPlatformDevice, id 0x10000011a, registered, matched, active, busy 0 (543 ms), retain 8>", "CPU0", "0",
     "IOACPIPlatformDevice", 0x10000011a, 8, 0},
    {"Busy", "IOUSBHostDevice@14100000  <class IOUSBHostDevice, id 0x100000400, registered, !matched, active, busy 2 (9 ms), retain 12>",
     "IOUSBHostDevice", "14100000", "IOUSBHostDevice", 0x100000400, 12, 2},
    {"OldIoreg", "IORootParent  <class IORootParent, !registered, !matched, active, busy 0, retain count 7>", "IORootParent", "",
     "IORootParent", 0, 7, 0},
    {"NameWithSpacesAndSlash", "Keyboard / Boot  <class AppleHSSPIInterface, id 0x100005117, retain 8>", "Keyboard / Boot", "",
     "AppleHSSPIInterface", 0x100005117, 8, 0},
    {"EmptyName", "  <class IOService, id 0x100000500, retain 4>", "", "", "IOService", 0x100000500, 4, 0},
    {"ClippedInTheAttributes", "AppleUSBXHCI@14000000  <class AppleUSBXHCI, id 0x100000300, registered, matc$", "AppleUSBXHCI", "14000000",
     "AppleUSBXHCI", 0x100000300, 1, 0},
    {"ClippedInTheId", "AppleUSBXHCI@14000000  <class AppleUSBXHCI, id 0x1000$", "AppleUSBXHCI", "14000000", "AppleUSBXHCI", 0, 1, 0},
    {"ClippedInTheClass", "AppleUSBXHCI@14000000  <class AppleUSBXH$", "AppleUSBXHCI", "14000000", "AppleUSBXH$", 0, 1, 0},
    {"ClippedBeforeTheClass", "AppleUSBXHCI@14000000  <cl$", "AppleUSBXHCI", "14000000", "$", 0, 1, 0},
    {"ClippedInTheName", "AppleUSBXHCI@1400$", "AppleUSBXHCI@1400$", "", "$", 0, 1, 0},
};

class TextEntryTest : public SnapshotTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(TextEntryTest, ReadsAsTheEntryShown) {
  // The line under test is the only child of the root. It has no property block after it, so the
  // entry line alone has to be enough for an entry.
  const std::string text = "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  +-o " + GetParam().line + "\n";
  snapshot::RegistryModel model;
  const std::optional<std::string> error = snapshot::ReadSnapshots({{WriteTempFile("e.txt", text), ""}}, model);
  ASSERT_FALSE(error) << *error;
  // Has to stop the test on another count, since entry 1 is used below.
  ASSERT_EQ(model.entries.size(), 2u);
  const snapshot::ModelEntry& entry = model.entries[1];
  EXPECT_EQ(entry.name, GetParam().entryName);
  EXPECT_EQ(model.ClassOf(1), GetParam().className);
  const snapshot::PlanePlace* place = model.FindPlace(1, 0);
  // An entry without a place counts as one with an empty location.
  EXPECT_EQ(place ? place->location : "", GetParam().location);
  if (GetParam().id != 0) {
    EXPECT_EQ(entry.id, GetParam().id);
  } else {
    // The root holds 0x100000100, so a new ID must be larger to differ from it. The exact number
    // is left open.
    EXPECT_GT(entry.id, 0x100000100u) << "an ID of its own, above those in use";
  }
  EXPECT_EQ(entry.retainCount, GetParam().retainCount);
  EXPECT_EQ(entry.busyState, GetParam().busyState);
}

INSTANTIATE_TEST_SUITE_P(Lines, TextEntryTest, testing::ValuesIn(kEntries),
                         [](const testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kzr::snapshot_test
