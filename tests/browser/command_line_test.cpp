// Reading the command line: each command with its operands and options, options anywhere on
// the line, and every malformed line refused with a reason (and, run whole, the usage text and
// exit code 2).
#include "browser_fixture.h"
#include "command_line.h"

namespace kzr::browser_test {
namespace {

using ioreg::BrowserOptions;
using ioreg::Command;
using ioreg::ParseCommandLine;

// Checks the command-line reader against two tables: lines it must accept, each with the options
// it should give, and lines it must refuse. An accepted case is compared as a whole
// BrowserOptions, so it lists only the fields that differ from the defaults, and an unexpected
// change in another field fails it too. Each refused case is tested twice, once through the parser
// alone and once through a full run of the browser. CaseName turns the `name` of a case into its
// test name, so names must be unique within a table and hold only letters, digits and underscores.
struct AcceptedCase {
  const char* name;
  std::vector<std::string> arguments;
  BrowserOptions expected;
};

// gtest finds this overload through the argument's namespace and prints the case's name in its
// messages, in place of a dump of the struct's bytes.
void PrintTo(const AcceptedCase& c, std::ostream* out) { *out << c.name; }

// Designated initialisers have to follow the order in which BrowserOptions declares its members,
// whatever the order on the command line. `{}` expects plain defaults. The -1 after `child` must
// be read as an operand although it starts with a dash, and 2147483647 is the largest index
// accepted. `--help` has to win even over a missing path and an unknown option in the same line.
const AcceptedCase kAccepted[] = {
    {"NothingIsTheIOServiceTree", {}, {}},
    {"TreeWithPlaneAndDepth", {"tree", "--plane", "IODeviceTree", "--depth", "2"}, {.plane = "IODeviceTree", .depth = 2u}},
    {"OptionsBeforeTheCommand", {"--json", "--depth", "0", "tree"}, {.depth = 0u, .json = true}},
    {"TreeWithProperties", {"tree", "-l", "--plane", "IOUSB"}, {.plane = "IOUSB", .properties = true}},
    {"ShowAPath", {"show", "IOService:/A@1/B"}, {.command = Command::kShow, .path = "IOService:/A@1/B"}},
    {"ChildWithNegativeIndex", {"child", "IOService:/", "-1"}, {.command = Command::kChild, .path = "IOService:/", .childIndex = -1}},
    {"ChildWithLargestInteger", {"child", "/", "2147483647"}, {.command = Command::kChild, .path = "/", .childIndex = 2147483647}},
    {"MatchAClass", {"--json", "match", "IOBlockStorageDriver"}, {.command = Command::kMatch, .json = true, .className = "IOBlockStorageDriver"}},
    {"Drives", {"drives"}, {.command = Command::kDrives}},
    {"GpuAsJson", {"gpu", "--json"}, {.command = Command::kGpu, .json = true}},
    {"FindWithEveryTest", {"find", "--plane", "IOUSB", "--name", "Hub", "--class", "IOUSBDevice", "--key", "USB Serial Number", "--value", "0"},
     {.command = Command::kFind, .plane = "IOUSB", .findName = "Hub", .findClass = "IOUSBDevice", .findKey = "USB Serial Number", .findValue = "0"}},
    {"DiffOfTwoSnapshots", {"diff", "--plane", "IODeviceTree", "a.ioreg", "IOUSB=b.plist", "--json"},
     {.command = Command::kDiff, .plane = "IODeviceTree", .json = true, .before = "a.ioreg", .after = "IOUSB=b.plist"}},
    {"SnapshotsInOrder", {"--snapshot", "a.ioreg", "tree", "--snapshot", "IODeviceTree=b.plist"}, {.snapshots = {"a.ioreg", "IODeviceTree=b.plist"}}},
    {"HostVersion", {"--host-version", "2013.04"}, {.hostVersion = 2013.04}},
    {"HostReportingNoVersion", {"--host-version", "none"}, {.hostVersion = std::nullopt}},
    {"Registered", {"registered", "--host-version", "2012"}, {.command = Command::kRegistered, .hostVersion = 2012.0}},
    {"HelpWinsOverAnythingElse", {"show", "--help", "--bogus"}, {.command = Command::kHelp}},
    {"HtmlToStandardOutput", {"html", "--snapshot", "a.ioreg"}, {.command = Command::kHtml, .snapshots = {"a.ioreg"}}},
    {"HtmlToAFile", {"-o", "page.html", "html"}, {.command = Command::kHtml, .output = "page.html"}},
};

// Deriving from BrowserTest as well as the parameter interface runs the fixture's SetUp and
// TearDown around each case.
class AcceptedLineTest : public BrowserTest, public testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedLineTest, ReadsTheOptions) {
  const ioreg::ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
  // An ASSERT, because the next line dereferences the options; on failure it prints the reason the
  // parser gave.
  ASSERT_TRUE(parsed.options.has_value()) << parsed.error;
  EXPECT_TRUE(*parsed.options == GetParam().expected);
}

// The parts join into names such as Lines/AcceptedLineTest.ReadsTheOptions/Drives, which can be
// used to filter a single case.
INSTANTIATE_TEST_SUITE_P(Lines, AcceptedLineTest, testing::ValuesIn(kAccepted), CaseName());

// Holds no expected message: the tests ask only that there is a reason and that a run prints that
// same reason.
struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Several cases sit just past a limit: 2147483648 and -2147483649 are one step outside a 32-bit
// int. "2x" checks that an index is read to its end and not just as far as its digits go. "inf" is
// there because common number parsers such as strtod accept it. Many others pair a valid option
// with a command that does not take it, so a newly allowed pair means moving its case to the
// accepted table.
const RefusedCase kRefused[] = {
    {"UnknownCommand", {"list"}},
    {"UnknownOption", {"tree", "--all"}},
    {"ShowWithoutPath", {"show"}},
    {"ShowWithTwoPaths", {"show", "a", "b"}},
    {"TreeWithOperand", {"tree", "IOService"}},
    {"ChildWithoutIndex", {"child", "IOService:/"}},
    {"ChildIndexNotANumber", {"child", "IOService:/", "two"}},
    {"ChildIndexWithTrailingText", {"child", "IOService:/", "2x"}},
    {"ChildIndexAboveInteger", {"child", "IOService:/", "2147483648"}},
    {"ChildIndexBelowInteger", {"child", "IOService:/", "-2147483649"}},
    {"DepthNegative", {"tree", "--depth", "-1"}},
    {"DepthHuge", {"tree", "--depth", "99999999999"}},
    {"DepthMissing", {"tree", "--depth"}},
    {"PlaneEmpty", {"tree", "--plane", ""}},
    {"PlaneWithShow", {"show", "IOService:/", "--plane", "IOUSB"}},
    {"DepthWithMatch", {"match", "IOService", "--depth", "1"}},
    {"PropertiesWithShow", {"show", "IOService:/", "-l"}},
    {"DrivesWithOperand", {"drives", "disk0"}},
    {"FindWithEmptyName", {"find", "--name", ""}},
    {"NameWithTree", {"tree", "--name", "A"}},
    {"DiffOfOneSnapshot", {"diff", "a.ioreg"}},
    {"DiffWithSnapshotOption", {"diff", "a.ioreg", "b.ioreg", "--snapshot", "c.ioreg"}},
    {"GpuWithPlane", {"gpu", "--plane", "IOService"}},
    {"SnapshotEmpty", {"--snapshot", ""}},
    {"SnapshotMissing", {"--snapshot"}},
    {"HostVersionNotANumber", {"--host-version", "new"}},
    {"HostVersionNegative", {"--host-version", "-1"}},
    {"HostVersionInfinite", {"--host-version", "inf"}},
    {"JsonWithRegistered", {"--json", "registered"}},
    {"JsonWithHtml", {"--json", "html"}},
    {"HtmlWithOperand", {"html", "page.html"}},
    {"OutputWithTree", {"tree", "-o", "page.html"}},
    {"OutputMissing", {"html", "-o"}},
};

class RefusedLineTest : public BrowserTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLineTest, GivesAReason) {
  const ioreg::ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_FALSE(parsed.error.empty());
}

TEST_P(RefusedLineTest, RunPrintsReasonAndUsageAndExitsWith2) {
  const BrowserRun run = Run(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // The expected text takes its reason from the parser itself, so messages can be reworded without
  // touching this test; GivesAReason covers the reason being present. Standard output must stay
  // empty, so that a script reading it never takes the usage text for results.
  EXPECT_EQ(run.err, "kzr-ioreg: " + ParseCommandLine(GetParam().arguments).error + "\n" + ioreg::UsageText());
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLineTest, testing::ValuesIn(kRefused), CaseName());

// Help that was asked for is a success: the usage goes to standard output with exit code 0, while
// a refused line sends it to the error stream with 2.
TEST_F(BrowserTest, HelpPrintsUsageWithEveryExitCode) {
  const BrowserRun run = Run({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, ioreg::UsageText());
  // The two blanks on each side tie the search to a digit standing in a column of its own, so a
  // digit elsewhere in the usage text does not count.
  for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) EXPECT_NE(run.out.find(code), std::string::npos) << code;
}

}  // namespace
}  // namespace kzr::browser_test
