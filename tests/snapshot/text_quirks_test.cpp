// What real `ioreg -l` dumps hold beyond a clean dump loads, each with one warning of its kind:
// values ioreg showed as nothing (not known), sets in brackets, printable data whose texts hold
// quotes, data edited by hand and values the grammar cannot read (the text shown), text in the
// Mac's own encoding (Mac OS Roman), and numbers of every 64-bit pattern; the entry and the rest
// of the file load, and a file that holds many of one kind gets one warning with their count.
#include "property_makers.h"
#include "snapshot_fixture.h"

#include <snapshot/snapshot_loader.h>

namespace kzr::snapshot_test {
namespace {

using snapshot::PropertyArray;
using snapshot::PropertyData;
using snapshot::PropertyDictionary;
using snapshot::PropertySet;
using snapshot::PropertyUnknown;
using snapshot::PropertyValue;


// The start of each warning, "%" standing for the key. The tests compare these as prefixes, so the
// loader's message may go on after the phrase. The "1" is part of the text: a case whose line
// holds two quirks of one kind would not match.
const char* const kNotShown = "1 value (the first under \"%\") shown as nothing (ioreg could not print them)";
const char* const kEdited = "1 value (the first under \"%\") of data not in hex nor texts";
const char* const kUnreadable = "1 value (the first under \"%\") that cannot be read";
// Used for keys as well as values: in KeyInMacRoman the key named in the warning is the converted
// one, since that is the key the entry ends up with.
const char* const kNotUtf8 = "1 text (the first under \"%\") not in UTF-8: read as Mac OS Roman";

// One property line of the root entry, with the one property it must load as and the warning it
// must give.
struct QuirkCase {
  const char* name;
  std::string line;  // after the drawing
  // The key of the whole property. A quirk deep inside a dictionary or array is still reported
  // under this outer key, as IOConsoleUsers is for the value missing under
  // kCGSessionLongUserNameKey.
  std::string key;
  PropertyValue value;
  const char* warning;  // "%" stands for the key; null: none
};

void PrintTo(const QuirkCase& quirk, std::ostream* out) { *out << quirk.name; }

// Nested(2) is "(())". The brackets always balance, so with 600 levels it is the depth, not a
// missing bracket, that makes the value unreadable; the case then expects the same string back as
// text.
std::string Nested(int depth) { return std::string(depth, '(') + std::string(depth, ')'); }

// Expected values follow a few rules. Printable data loads as the bytes of each text plus a NUL,
// so <"a","b"> is the four bytes a, 0, b, 0, and a Mac Roman byte in data stays as it is, without
// a warning. An unreadable value becomes text as a whole: "(1,2" does not load as a shorter array.
// Edited data inside a dictionary becomes text alone, while its neighbours load normally. Integers
// keep their 64-bit pattern, so 0xffffffffffffffff is -1, but -9223372036854775809 is one below
// INT64_MIN and stays text.
const QuirkCase kQuirks[] = {
    {"NotShownAtTheLineEnd", "\"image-type\" = ", "image-type", Unknown(), kNotShown},
    {"NotShownTrailingBlankCut", "\"image-type\" =", "image-type", Unknown(), kNotShown},
    {"NotShownInADictionary", "\"IOConsoleUsers\" = ({\"kCGSessionLongUserNameKey\"=,\"kCGSSessionUserIDKey\"=501})", "IOConsoleUsers",
     Array({Dictionary({{"kCGSessionLongUserNameKey", Unknown()}, {"kCGSSessionUserIDKey", Integer(501)}})}), kNotShown},
    {"NotShownLastInADictionary", "\"Cache\" = {\"Product\"=}", "Cache", Dictionary({{"Product", Unknown()}}), kNotShown},
    {"NotShownInAnArray", "\"List\" = (1,,2)", "List", Array({Integer(1), Unknown(), Integer(2)}), kNotShown},
    {"Set", "\"InUseByPIDs\" = [0xda,0x2b9,0xc7]", "InUseByPIDs", Set({Integer(0xda), Integer(0x2b9), Integer(0xc7)}), nullptr},
    {"EmptySet", "\"InUseByPIDs\" = []", "InUseByPIDs", Set({}), nullptr},
    {"SetOfTextsAndSets", "\"Names\" = [\"a,b]\",[1],(2)]", "Names", Set({Text("a,b]"), Set({Integer(1)}), Array({Integer(2)})}), nullptr},
    {"PrintableDataWithQuotes", "\"efi-boot-device\" = <\"<array><integer size=\"64\">0xb</integer></array>\">", "efi-boot-device",
     Bytes(std::string("<array><integer size=\"64\">0xb</integer></array>") + '\0'), nullptr},
    {"PrintableDataOfAQuote", "\"revision-id\" = <\"\"\">", "revision-id", Bytes(std::string("\"\0", 2)), nullptr},
    {"PrintableDataWithQuotesInAnArray", "\"Payloads\" = (<\"x=\"1\"\">,<\"a\",\"b\">)", "Payloads",
     Array({Bytes(std::string("x=\"1\"\0", 6)), Bytes(std::string("a\0b\0", 4))}), nullptr},
    {"PrintableDataWithMacSymbols", "\"model\" = <\"caf\x8e\">", "model", Bytes(std::string("caf\x8e\0", 5)), nullptr},
    {"EditedDataWithStars", "\"serial-number\" = <5a45370**********00>", "serial-number", Text("<5a45370**********00>"), kEdited},
    {"EditedDataOfACount", "\"reg\" = <0*8>", "reg", Text("<0*8>"), kEdited},
    {"EditedDataCensored", "\"IOMACAddress\" = <CENSORED>", "IOMACAddress", Text("<CENSORED>"), kEdited},
    {"OddHexData", "\"a\" = <abc>", "a", Text("<abc>"), kEdited},
    {"EditedDataInADictionary", "\"Info\" = {\"serial\"=<a****c>,\"n\"=1}", "Info", Dictionary({{"serial", Text("<a****c>")}, {"n", Integer(1)}}),
     kEdited},
    {"UnknownWord", "\"a\" = maybe", "a", Text("maybe"), kUnreadable},
    {"UnclosedArray", "\"a\" = (1,2", "a", Text("(1,2"), kUnreadable},
    {"TextAfterTheValue", "\"a\" = 1 2", "a", Text("1 2"), kUnreadable},
    {"NestedTooDeeply", "\"a\" = " + Nested(600), "a", Text(Nested(600)), kUnreadable},
    {"NegativeBelow64Bits", "\"a\" = -9223372036854775809", "a", Text("-9223372036854775809"), kUnreadable},
    {"TextInMacRoman", "\"DeviceName\" = \"Owner\xd5s mouse\"", "DeviceName", Text("Owner\u2019s mouse"), kNotUtf8},
    {"KeyInMacRoman", "\"Caf\x8e\" = 1", "Caf\u00e9", Integer(1), kNotUtf8},
    {"TextInMacRomanInADictionary", "\"Device\" = {\"Product\"=\"\xa5 keyboard\"}", "Device", Dictionary({{"Product", Text("\u2022 keyboard")}}), kNotUtf8},
    {"Hex64BitsAllOnes", "\"Mask\" = 0xffffffffffffffff", "Mask", Integer(-1), nullptr},
    {"HexTopBit", "\"Mask\" = 0x8000000000000000", "Mask", Integer(INT64_MIN), nullptr},
    {"DecimalTopBit", "\"Address\" = 9223372036854775808", "Address", Integer(INT64_MIN), nullptr},
    {"NegativeAsPrinted", "\"Amperage\" = -9223372036854775808", "Amperage", Integer(INT64_MIN), nullptr},
};

// A root with the one property line (line 3) and a child entry after it.
std::string RootWithProperty(const std::string& line) {
  return "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  |   " + line +
         "\n  | }\n  | \n  +-o A  <class IOService, id 0x100000200, retain 4>\n      {\n        \"after\" = 1\n      }\n";
}

// Puts the key in place of the first "%". The phrase must hold one: without it find returns npos
// and replace throws std::out_of_range.
std::string Filled(const char* phrase, const std::string& key) {
  std::string out = phrase;
  return out.replace(out.find('%'), 1, key);
}

class TextQuirkTest : public SnapshotTest, public testing::WithParamInterface<QuirkCase> {};

TEST_P(TextQuirkTest, LoadsAsIoregMeantItWithOneWarningOfItsKind) {
  const std::string path = WriteTempFile("q.txt", RootWithProperty(GetParam().line));
  snapshot::RegistryModel model;
  std::vector<std::string> warnings;
  const std::optional<std::string> error = snapshot::ReadSnapshots({{path, ""}}, model, &warnings);
  ASSERT_FALSE(error) << *error;
  // Compares the whole dictionary, so a property too many fails the case just as a wrong value
  // does.
  EXPECT_EQ(model.entries[model.root].properties, PropertyValue(PropertyDictionary{{GetParam().key, GetParam().value}}));
  // An ASSERT, since the next check indexes entries[1].
  ASSERT_EQ(model.entries.size(), 2u) << "the entry after it loads";
  EXPECT_EQ(model.entries[1].properties, PropertyValue(PropertyDictionary{{"after", Integer(1)}}));
  if (!GetParam().warning) {
    // The streamed front() is evaluated only when the check fails, which is when there is a first
    // warning to show.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return;
  }
  ASSERT_EQ(warnings.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test covering the path,
  // the line number and the phrase.
  EXPECT_EQ(warnings[0].rfind(path + ": line 3: " + Filled(GetParam().warning, GetParam().key), 0), 0u) << warnings[0];
}

// GoogleTest takes these names as parts of test names, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lines, TextQuirkTest, testing::ValuesIn(kQuirks),
                         [](const testing::TestParamInfo<QuirkCase>& info) { return std::string(info.param.name); });

// A quoted text never closed ends at the entry's next line (its next property, or its "}"): it
// loads as the text shown on its own line, and the lines after it load as they are.
struct UnclosedCase {
  const char* name;
  // The property lines with their drawing, and the closing "}" line too, because where the open
  // text ends is what is being tested.
  std::string lines;
  PropertyDictionary properties;
};

void PrintTo(const UnclosedCase& unclosed, std::ostream* out) { *out << unclosed.name; }

// The open text comes once before another property and once last, before the brace. Its expected
// value keeps the opening quote, which sets it apart from a properly closed "abc".
const UnclosedCase kUnclosed[] = {
    {"BeforeAProperty", "  |   \"a\" = \"abc\n  |   \"b\" = 2\n  | }\n", {{"a", Text("\"abc")}, {"b", Integer(2)}}},
    {"BeforeTheClosingBrace", "  |   \"b\" = 2\n  |   \"a\" = \"abc\n  | }\n", {{"b", Integer(2)}, {"a", Text("\"abc")}}},
};

class UnclosedTextTest : public SnapshotTest, public testing::WithParamInterface<UnclosedCase> {};

TEST_P(UnclosedTextTest, EndsAtTheEntrysNextLine) {
  const std::string text = "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n" + GetParam().lines +
                           "  | \n  +-o A  <class IOService, id 0x100000200, retain 4>\n";
  const std::string path = WriteTempFile("u.txt", text);
  snapshot::RegistryModel model;
  std::vector<std::string> warnings;
  const std::optional<std::string> error = snapshot::ReadSnapshots({{path, ""}}, model, &warnings);
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(model.entries[model.root].properties, PropertyValue(GetParam().properties));
  // If the open text ran on past the brace, the child entry's line would be lost in it and only
  // the root would be left.
  EXPECT_EQ(model.entries.size(), 2u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("1 value (the first under \"a\") that cannot be read"), std::string::npos) << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Texts, UnclosedTextTest, testing::ValuesIn(kUnclosed),
                         [](const testing::TestParamInfo<UnclosedCase>& info) { return std::string(info.param.name); });

// An entry line in the Mac's own encoding: the name reads as the Mac meant it, with the warning.
TEST_F(SnapshotTest, AnEntryNameInMacRomanReadsAsTheMacMeantIt) {
  // Byte 0xD5 is the right single quotation mark (U+2019) in Mac OS Roman, and is not valid UTF-8
  // before an "s".
  const std::string path = WriteTempFile("name.txt",
                                         "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n"
                                         "  +-o Owner\xd5s keyboard@1  <class IOHIDDevice, id 0x100000200, retain 4>\n");
  snapshot::RegistryModel model;
  std::vector<std::string> warnings;
  ASSERT_FALSE(snapshot::ReadSnapshots({{path, ""}}, model, &warnings));
  ASSERT_EQ(model.entries.size(), 2u);
  // The "@1" of the entry line is not part of the name.
  EXPECT_EQ(model.entries[1].name, "Owner\u2019s keyboard");
  EXPECT_EQ(model.ClassOf(1), "IOHIDDevice");
  ASSERT_EQ(warnings.size(), 1u);
  // An entry line has no property key, so the warning names the entry instead, in its converted
  // form.
  EXPECT_EQ(warnings[0].rfind(path + ": line 2: 1 text (the first in the entry line of \"Owner\u2019s keyboard\") not in UTF-8", 0), 0u)
      << warnings[0];
}

// Many quirks of two kinds: one warning a kind, at the first of them, with their count.
TEST_F(SnapshotTest, QuirksOfOneKindGiveOneWarningWithTheirCount) {
  const std::string text =
      "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n"
      "  |   \"x\" = 1\n"
      "  |   \"first\" = \n"
      "  |   \"users\" = ({\"name\"=,\"long\"=})\n"
      "  |   \"reg\" = <0*8>\n"
      "  | }\n  | \n"
      "  +-o A  <class IOService, id 0x100000200, retain 4>\n      {\n"
      "        \"last\" = \n"
      "        \"serial\" = <CENSORED>\n"
      "      }\n";
  const std::string path = WriteTempFile("many.txt", text);
  std::vector<std::string> warnings;
  ASSERT_FALSE(snapshot::LoadSnapshots({{path, ""}}, &warnings));
  ASSERT_EQ(warnings.size(), 2u);
  // The line and key are those of the first value of the kind, while the count covers the whole
  // file. The checks go by index, so they also fix the order of the two warnings.
  EXPECT_EQ(warnings[0].rfind(path + ": line 4: 4 values (the first under \"first\") shown as nothing", 0), 0u) << warnings[0];
  EXPECT_EQ(warnings[1].rfind(path + ": line 6: 2 values (the first under \"reg\") of data not in hex nor texts", 0), 0u) << warnings[1];
}

}  // namespace
}  // namespace kzr::snapshot_test
