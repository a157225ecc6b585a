// Reading the command line: each command with its operands and options, options anywhere on
// the line, and every malformed line refused with a reason (and, run whole, that reason and where
// the help is, exit code 2); each command's own --help.
#include <fstream>

#include "browser_fixture.h"
#include "command_line/command_line.h"
#include "commands/browser.h"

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

const AcceptedCase kAccepted[] = {
    {"NothingIsTheIOServiceTree", {}, {}},
    {"TreeWithPlaneAndDepth", {"tree", "--plane", "IODeviceTree", "--depth", "2"}, {.plane = "IODeviceTree", .planeGiven = true, .depth = 2u}},
    {"OptionsBeforeTheCommand", {"--json", "--depth", "0", "tree"}, {.depth = 0u, .json = true}},
    {"TreeWithProperties", {"tree", "-l", "--plane", "IOUSB"}, {.plane = "IOUSB", .planeGiven = true, .properties = true}},
    {"ShowAPath", {"show", "IOService:/A@1/B"}, {.command = Command::kShow, .path = "IOService:/A@1/B"}},
    {"ChildWithNegativeIndex", {"child", "IOService:/", "-1"}, {.command = Command::kChild, .path = "IOService:/", .childIndex = -1}},
    {"ChildWithLargestInteger", {"child", "/", "2147483647"}, {.command = Command::kChild, .path = "/", .childIndex = 2147483647}},
    {"MatchAClass", {"--json", "match", "IOBlockStorageDriver"}, {.command = Command::kMatch, .json = true, .className = "IOBlockStorageDriver"}},
    {"Drives", {"drives"}, {.command = Command::kDrives}},
    {"GpuAsJson", {"gpu", "--json"}, {.command = Command::kGpu, .json = true}},
    {"FindWithEveryTest",
     {"find", "--plane", "IOUSB", "--name", "Hub", "--class", "IOUSBDevice", "--class-contains", "Host", "--key", "USB Serial Number",
      "--value", "0", "-i"},
     {.command = Command::kFind, .plane = "IOUSB", .planeGiven = true, .findName = "Hub", .findClass = "IOUSBDevice",
      .findClassContaining = "Host", .findKey = "USB Serial Number", .findValue = "0", .ignoreCase = true}},
    {"DiffOfTwoSnapshots", {"diff", "--plane", "IODeviceTree", "a.ioreg", "IOUSB=b.plist", "--json"},
     {.command = Command::kDiff, .plane = "IODeviceTree", .planeGiven = true, .json = true, .before = "a.ioreg", .after = "IOUSB=b.plist"}},
    {"SnapshotsInOrder", {"--snapshot", "a.ioreg", "tree", "--snapshot", "IODeviceTree=b.plist"}, {.snapshots = {"a.ioreg", "IODeviceTree=b.plist"}}},
    {"HostVersion", {"--host-version", "2013.04"}, {.hostVersion = 2013.04}},
    {"HostReportingNoVersion", {"--host-version", "none"}, {.hostVersion = std::nullopt}},
    {"Registered", {"registered", "--host-version", "2012"}, {.command = Command::kRegistered, .hostVersion = 2012.0}},
    {"HelpWinsOverAnythingElse", {"--help", "--bogus"}, {.command = Command::kHelp}},
    {"HelpOfACommand", {"show", "--help", "--bogus"}, {.command = Command::kHelp, .helpOf = Command::kShow}},
    {"HelpOfACommandAfterIt", {"--json", "-h", "find"}, {.command = Command::kHelp, .helpOf = Command::kFind}},
    {"Planes", {"planes", "--json"}, {.command = Command::kPlanes, .json = true}},
    {"HtmlToStandardOutput", {"html", "--snapshot", "a.ioreg"}, {.command = Command::kHtml, .snapshots = {"a.ioreg"}}},
    {"HtmlToAFile", {"-o", "page.html", "html"}, {.command = Command::kHtml, .output = "page.html"}},
    {"FindWithProperties", {"find", "-l", "--name", "A"}, {.command = Command::kFind, .properties = true, .findName = "A"}},
    {"Quiet", {"-q", "tree"}, {.quiet = true}},
    {"QuietByItsLongName", {"diff", "a", "b", "--quiet"}, {.command = Command::kDiff, .quiet = true, .before = "a", .after = "b"}},
    {"Verbose", {"planes", "--verbose"}, {.command = Command::kPlanes, .verbose = true}},
    {"QuietIoreg", {"-q", "ioreg", "-l"}, {.command = Command::kIoreg, .quiet = true, .ioregArguments = {"-l"}}},
    {"VersionWinsOverTheRest", {"tree", "--version", "--bogus"}, {.command = Command::kVersion}},
    {"APlugin", {"planes", "--plugin", "build/darwin/libKZRIORegistry.a"}, {.command = Command::kPlanes, .plugin = "build/darwin/libKZRIORegistry.a"}},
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
    {"IgnoreCaseWithTree", {"tree", "-i"}},
    {"ClassContainsWithMatch", {"match", "IOMedia", "--class-contains", "Media"}},
    {"PlanesWithOperand", {"planes", "IOService"}},
    {"QuietAndVerbose", {"-q", "tree", "--verbose"}},
    {"QuietWithRegistered", {"registered", "-q"}},
    {"JsonWithIoreg", {"--json", "ioreg", "-l"}},
    {"PropertiesWithDiff", {"diff", "a", "b", "-l"}},
    {"PluginEmpty", {"--plugin", ""}},
    {"PluginMissing", {"tree", "--plugin"}},
};

class RefusedLineTest : public BrowserTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLineTest, GivesAReason) {
  const ioreg::ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
  EXPECT_FALSE(parsed.options.has_value());
  EXPECT_FALSE(parsed.error.empty());
}

// Two lines: the reason, then the help of the command named (of all commands when none is).
TEST_P(RefusedLineTest, RunPrintsReasonAndWhereTheHelpIsAndExitsWith2) {
  const BrowserRun run = Run(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  std::string command;  // the first word that names a command
  for (const std::string& word : GetParam().arguments) {
    for (const char* name : {"tree", "show", "child", "match", "drives", "gpu", "find", "diff", "html", "planes", "registered", "ioreg"}) {
      if (command.empty() && word == name) command = word + " ";
    }
  }
  EXPECT_EQ(run.err, "kzr-ioreg: " + ParseCommandLine(GetParam().arguments).error + "\nkzr-ioreg " + command + "--help\n");
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedLineTest, testing::ValuesIn(kRefused), CaseName());

struct UsageErrorCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* error;  // the first of the two lines, after "kzr-ioreg: "
};

void PrintTo(const UsageErrorCase& c, std::ostream* out) { *out << c.name; }

// What each kind of mistake is told, in plain words.
const UsageErrorCase kUsageErrors[] = {
    {"ShowWithoutPath", {"show"}, "show needs one path"},
    {"ShowWithTwoPaths", {"show", "a", "b"}, "show needs one path; \"b\" is one word too many"},
    {"ChildWithoutIndex", {"child", "IOService:/"}, "child needs a path and an index"},
    {"ChildIndexNotANumber", {"child", "IOService:/", "two"}, "child needs an index from -2147483648 to 2147483647, not \"two\""},
    {"MatchWithoutClass", {"match"}, "match needs one class name"},
    {"DiffOfOneSnapshot", {"diff", "a.ioreg"}, "diff needs two snapshots, A and B"},
    {"TreeWithOperand", {"tree", "IOService"}, "tree takes no operand; \"IOService\" is one word too many"},
    {"DepthNotANumber", {"tree", "--depth", "deep"}, "--depth needs a number of levels, not \"deep\""},
    {"DepthMissing", {"tree", "--depth"}, "--depth needs a number of levels"},
    {"HostVersionNotANumber", {"--host-version", "new"}, "--host-version needs a version number or \"none\", not \"new\""},
    {"PlaneWithShow", {"show", "IOService:/", "--plane", "IOUSB"}, "--plane does not go with show (only with tree, find and diff)"},
    {"JsonWithHtml", {"html", "--json"}, "--json does not go with html"},
    {"JsonWithIoreg", {"--json", "ioreg"}, "ioreg prints no JSON; `kzr-ioreg ioreg -a` prints its tree as a property list (XML)"},
    {"QuietAndVerbose", {"-q", "--verbose"}, "-q and --verbose do not go together"},
    {"UnknownCommand", {"list"}, "unknown command \"list\" (`kzr-ioreg --help` lists them)"},
};

class UsageErrorTest : public BrowserTest, public testing::WithParamInterface<UsageErrorCase> {};

TEST_P(UsageErrorTest, SaysWhatIsWrongInPlainWords) {
  EXPECT_EQ(ParseCommandLine(GetParam().arguments).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Lines, UsageErrorTest, testing::ValuesIn(kUsageErrors), CaseName());

// ioreg's own options refuse --json in the same words, after the command.
TEST_F(BrowserTest, IoregRefusesJsonAfterTheCommandToo) {
  const BrowserRun run = Run({"ioreg", "-l", "--json"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kzr-ioreg: ioreg: " + ParseCommandLine({"--json", "ioreg"}).error + "\nkzr-ioreg ioreg --help\n");
}

// The project's version, as its CMakeLists.txt declares it.
std::string ProjectVersion() {
  std::ifstream file(std::string(KZR_SOURCE_DIR) + "/CMakeLists.txt");
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  const std::string head = "project(KZRIORegistry VERSION ";
  const size_t at = text.find(head);
  return at == std::string::npos ? "" : text.substr(at + head.size(), text.find(' ', at + head.size()) - at - head.size());
}

// --version: the project's version, then the plug-in it loads and the path it loads it from.
TEST_F(BrowserTest, VersionNamesThePluginAndItsPath) {
  const BrowserRun run = Run({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  const std::string version = ProjectVersion();
  ASSERT_FALSE(version.empty());
  EXPECT_EQ(run.out, "kzr-ioreg " + version + "\nplug-in: KZRIORegistry.dylib " + version + " from " +
                         ioreg::BrowserHostConfig(std::nullopt).pluginPath + "\n");
  EXPECT_EQ(ioreg::VersionText("/nowhere/KZRIORegistry.dylib"),
            "kzr-ioreg " + version + "\nplug-in: KZRIORegistry.dylib " + version +
                " from /nowhere/KZRIORegistry.dylib (not built yet: `make run` builds it)\n");
}

TEST_F(BrowserTest, HelpPrintsUsageWithEveryCommandAndExitCode) {
  const BrowserRun run = Run({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, ioreg::UsageText());
  for (const char* code : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) EXPECT_NE(run.out.find(code), std::string::npos) << code;
  for (const char* command : {"tree", "show", "child", "match", "drives", "gpu", "find", "diff", "html", "planes", "registered"}) {
    EXPECT_NE(run.out.find(std::string("\n  ") + command), std::string::npos) << command;
  }
  // --snapshot takes the streams that the loader reads as standard input.
  for (const char* stream : {"FIFO", "process substitution (<(", "/dev/stdin"}) EXPECT_NE(run.out.find(stream), std::string::npos) << stream;
}

struct CommandHelpCase {
  const char* name;
  std::vector<std::string> options;  // what the command's help lists, each at the start of a line
  std::vector<std::string> absent;   // options of other commands
};

void PrintTo(const CommandHelpCase& c, std::ostream* out) { *out << c.name; }

const CommandHelpCase kCommandHelp[] = {
    {"tree", {"--plane", "--depth", "-l", "--snapshot", "--json", "-q, --quiet", "--verbose"}, {"--name", "-o"}},
    {"show", {"--snapshot", "--host-version", "--json"}, {"--plane", "--depth"}},
    {"find", {"--plane", "--name", "--class", "--class-contains", "--key", "--value", "-i", "-l", "--snapshot"}, {"--depth", "-o"}},
    {"diff", {"--plane", "--json"}, {"--snapshot", "--name"}},
    {"html", {"-o", "--snapshot"}, {"--json", "--plane"}},
    {"planes", {"--snapshot", "--json"}, {"--plane"}},
    {"gpu", {"--snapshot", "--json"}, {"--plane"}},
};

class CommandHelpTest : public BrowserTest, public testing::WithParamInterface<CommandHelpCase> {};

// `COMMAND --help`: its synopsis, the options the parser takes for it and no other, and an example
// that the parser takes for that command.
TEST_P(CommandHelpTest, ListsTheCommandsOptionsAndAnExample) {
  const BrowserRun run = Run({GetParam().name, "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind(std::string("usage: kzr-ioreg ") + GetParam().name, 0), 0u) << run.out;
  for (const std::string& option : GetParam().options) EXPECT_NE(run.out.find("\n  " + option + " "), std::string::npos) << option;
  for (const std::string& option : GetParam().absent) EXPECT_EQ(run.out.find("\n  " + option + " "), std::string::npos) << option;
  const std::string exampleHead = "Example:\n  kzr-ioreg ";
  const size_t example = run.out.find(exampleHead);
  ASSERT_NE(example, std::string::npos) << run.out;
  std::vector<std::string> words;
  std::string line = run.out.substr(example + exampleHead.size());
  line = line.substr(0, line.find('\n'));
  for (size_t at = 0; at < line.size();) {  // words, "quoted words" kept whole
    const bool quoted = line[at] == '"';
    const size_t end = quoted ? line.find('"', at + 1) + 1 : std::min(line.find(' ', at), line.size());
    words.push_back(quoted ? line.substr(at + 1, end - at - 2) : line.substr(at, end - at));
    at = end + 1;
  }
  const ioreg::ParsedCommandLine parsed = ParseCommandLine(words);
  ASSERT_TRUE(parsed.options) << line << ": " << parsed.error;
  EXPECT_EQ(parsed.commandName, GetParam().name) << line;
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandHelpTest, testing::ValuesIn(kCommandHelp), CaseName());

}  // namespace
}  // namespace kzr::browser_test
