// ioreg's view prints every place of a text dump as the dump showed it there: an entry under
// several parents with the line and properties of each place (what host code receives, through
// tree and show, is the first showing's), children that one place shows and another not, and a
// dump cut inside an entry's line or properties back to its cut, the line as it was and every
// line above drawn as the dump draws it.
#include "browser_fixture.h"

namespace kzr::browser_test {
namespace {

const std::string kRoot = "+-o Root  <class IORegistryEntry, id 0x100000100, retain 15>\n  | {\n  | }\n  | \n";

// "Hid" (id 0x9) below "A" and again below "B", read anew there: its idle time and retain count
// moved, and between the readings one user client ("Late") came and another ("Early") went.
const std::string kSharedTwice =
    kRoot +
    "  +-o A  <class IOService, id 0x2, retain 4>\n  | | {\n  | | }\n  | | \n"
    "  | +-o Hid  <class IOHIDSystem, id 0x9, retain 7>\n  |   | {\n  |   |   \"HIDIdleTime\" = 100\n  |   |   \"Name\" = <CENSORED>\n"
    "  |   | }\n  |   | \n"
    "  |   +-o Client  <class IOUserClient, id 0xb, retain 3>\n  |   |   {\n  |   |     \"n\" = 1\n  |   |   }\n  |   |   \n"
    "  |   +-o Early  <class IOUserClient, id 0xa, retain 3>\n  |       {\n  |       }\n  |       \n"
    "  +-o B  <class IOService, id 0x3, retain 4>\n    | {\n    | }\n    | \n"
    "    +-o Hid  <class IOHIDSystem, id 0x9, retain 8>\n      | {\n      |   \"HIDIdleTime\" = 250\n      |   \"Name\" = <CENSORED>\n"
    "      | }\n      | \n"
    "      +-o Late  <class IOUserClient, id 0xc, retain 3>\n      |   {\n      |   }\n      |   \n"
    "      +-o Client  <class IOUserClient, id 0xb, retain 2>\n          {\n            \"n\" = 1\n          }\n          \n";

// Cut inside the line of the entry after "A"'s child "A1" (A's later sibling "B" never comes).
std::string CutInTheLineOf(const std::string& shown) {
  return kRoot + "  +-o A  <class IOService, id 0x2, retain 4>\n  | | {\n  | | }\n  | | \n" +
         "  | +-o A1  <class IOService, id 0x4, retain 4>\n  | |   {\n  | |   }\n  | |   \n  | " + shown;
}

// Cut inside the properties of "A"'s child "A1", after `shown` (its "{" line on): its later
// sibling and "A"'s later sibling "B" never come.
std::string CutInThePropertiesOfA1(const std::string& shown) {
  return kRoot + "  +-o A  <class IOService, id 0x2, retain 4>\n  | | {\n  | | }\n  | | \n" +
         "  | +-o A1  <class IOService, id 0x4, retain 4>\n" + shown;
}

struct PlacesCase {
  const char* name;
  std::string text;
};

void PrintTo(const PlacesCase& c, std::ostream* out) { *out << c.name; }

const PlacesCase kCases[] = {
    {"AnEntryUnderTwoParentsWithChildrenThatCameAndWent", kSharedTwice},
    {"CutAtTheEntryMarker", CutInTheLineOf("+")},
    {"CutInsideTheEntryMarker", CutInTheLineOf("+-o")},
    {"CutInsideTheName", CutInTheLineOf("+-o A2  <cla")},
    {"CutInsideTheAttributes", CutInTheLineOf("+-o A2  <class IOService, id 0x5, reg")},
    {"CutInsideALineShowingAnEntryAgain", kSharedTwice.substr(0, kSharedTwice.rfind("+-o Client") + 20)},
    {"CutAfterABlockWhoseDrawingShowsChildren", kSharedTwice.substr(0, kSharedTwice.rfind("      +-o Late"))},
    {"CutInsideTheOpeningBrace", CutInThePropertiesOfA1("  | |   {")},
    {"CutAfterTheOpeningBrace", CutInThePropertiesOfA1("  | |   {\n")},
    {"CutInsideAKey", CutInThePropertiesOfA1("  | |   {\n  | |     \"n\" = 1\n  | |     \"Ver")},
    {"CutInsideAValue", CutInThePropertiesOfA1("  | |   {\n  | |     \"n\" = 1\n  | |     \"Version\" = <0a1")},
    {"CutAfterAPropertyLine", CutInThePropertiesOfA1("  | |   {\n  | |     \"n\" = 1\n")},
    {"CutInsideATextOverSeveralLines", CutInThePropertiesOfA1("  | | | {\n  | | |   \"Version\" = \"vendorid: 0x14e4\ndevicei")},
    {"CutInsideThePropertiesOfAnEntryShownAgain", kSharedTwice.substr(0, kSharedTwice.rfind("\"HIDIdleTime\" = 250") + 18)},
    {"CutAfterAnEntryLine", CutInThePropertiesOfA1("")},
    {"CutInsideTheDrawingOfAPropertyLine", CutInThePropertiesOfA1("  | |   {\n  | |     \"n\" = 1\n  | |  ")},
    {"CutAfterTheClosingBrace", CutInThePropertiesOfA1("  | |   {\n  | |   }\n")},
    {"CutInsideTheLineAfterTheClosingBrace", CutInThePropertiesOfA1("  | |   {\n  | |   }\n  | | ")},
    {"CutInsideTheDrawingOfTheNextEntryLine", CutInThePropertiesOfA1("  | |   {\n  | |   }\n  | |   \n  |")},
};

std::string WithoutLastLineEnd(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class IoregPlacesTest : public BrowserTest, public testing::WithParamInterface<PlacesCase> {};

TEST_P(IoregPlacesTest, PrintsEachPlaceAsTheDumpShowedIt) {
  const BrowserRun run = Run({"--snapshot", WriteTempFile("dump.txt", GetParam().text), "ioreg", "-l", "-w0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(WithoutLastLineEnd(run.out), WithoutLastLineEnd(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Dumps, IoregPlacesTest, testing::ValuesIn(kCases), CaseName());

TEST_F(BrowserTest, HostCodeReceivesTheFirstShowingOfAnEntryUnderSeveralParents) {
  const std::string file = WriteTempFile("dump.txt", kSharedTwice);
  const nlohmann::json hid = RunJson({"show", "IOService:/Hid", "--snapshot", file});
  EXPECT_EQ(hid["retainCount"], 7);
  EXPECT_EQ(hid["parentCount"], 2);
  EXPECT_EQ(hid["childCount"], 3) << "the children of every place";
  const nlohmann::json& properties = hid["properties"]["Dictionary"];
  ASSERT_EQ(properties.size(), 2u);
  EXPECT_EQ(properties[0], nlohmann::json::parse(R"([{"String":"HIDIdleTime"},{"Integer":100}])"));
  // Late, which the second place shows before Client, stands before it.
  const BrowserRun tree = Run({"tree", "--snapshot", file});
  ASSERT_EQ(tree.exitCode, 0) << tree.err;
  EXPECT_EQ(tree.out, "+-o Root  <class IORegistryEntry>\n"
                      "  +-o A  <class IOService>\n  | +-o Hid  <class IOHIDSystem>\n  |   +-o Late  <class IOUserClient>\n"
                      "  |   +-o Client  <class IOUserClient>\n  |   +-o Early  <class IOUserClient>\n"
                      "  +-o B  <class IOService>\n    +-o Hid  <class IOHIDSystem>\n      +-o Late  <class IOUserClient>\n"
                      "      +-o Client  <class IOUserClient>\n      +-o Early  <class IOUserClient>\n");
}

}  // namespace
}  // namespace kzr::browser_test
