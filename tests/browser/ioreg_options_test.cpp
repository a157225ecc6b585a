// ioreg's options on a registry small enough to print whole, each with its exact output, from
// an `ioreg -a` list (entry lines with ids and busy times) or an explorer's save (class chains,
// no ids); and the options the command refuses.
#include <snapshot/snapshot_writer.h>

#include "browser_fixture.h"
#include "ioreg_fixture.h"

namespace kzr::browser_test {
namespace {

// Cases that search by class (-c) or print chains (-i) use kSave, whose entries carry their
// superclasses. Cases that expect ids or busy times use kList.
enum class Form { kList, kSave };

struct OptionsCase {
  const char* name;
  Form form;
  std::vector<std::string> options;
  // The whole of standard output, compared byte for byte. The spaces on the line after a closing
  // brace count too, so an editor that strips trailing blanks from the source would break the
  // cases.
  const char* out;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OptionsCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }

// Options appear as ioreg takes them: alone, grouped ("-rn") or with the value attached ("-d3",
// "-lw80"). Depth counts the top entry shown as 1, so "-d 2" from Mini1,1 ends at PCI0 and Keys.
// Width 80 keeps 79 characters and puts "$" in the last column. The disk's id 0x100000103 is
// 4294967555 in the archive, its state 2 is registered alone, and its Serial bytes 41 31 32 00
// read <"A12"> in text and QTEyAA== in base64. The archive sorts keys, so Size comes last there
// though it is first in the registry.
const OptionsCase kOptionsCases[] = {
    {"NoOptionsDrawsTheTreeWithTheListsFields", Form::kList, {},
     "+-o Root  <class IORegistryEntry, id 0x100000100, retain 9>\n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice, id 0x100000101, registered, matched, active, busy 0 (12 ms), retain 4>\n"
     "    +-o PCI0@0  <class MiniBridge, id 0x100000102, registered, matched, active, busy 0 (3 ms), retain 5>\n"
     "    | +-o Disk@1  <class MiniDisk, id 0x100000103, registered, !matched, active, busy 1, retain 4>\n"
     "    | +-o Port  <class MiniPort, id 0x100000104, registered, matched, !active, busy 0, retain 7>\n"
     "    +-o Keys  <class MiniResources, id 0x100000105, retain 8>\n"},
    {"SaveGivesStatesButNoIdsOrTimes", Form::kSave, {},
     "+-o Root  <class IORegistryEntry, retain 9>\n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice, registered, matched, active, busy 0, retain 4>\n"
     "    +-o PCI0@0  <class MiniBridge, registered, matched, active, busy 0, retain 5>\n"
     "    | +-o Disk@1  <class MiniDisk, registered, !matched, active, busy 1, retain 4>\n"
     "    | +-o Port  <class MiniPort, registered, matched, !active, busy 0, retain 7>\n"
     "    +-o Keys  <class MiniResources, retain 8>\n"},
    {"DepthTwoIsTheRootAndItsChildren", Form::kList, {"-d", "2"},
     "+-o Root  <class IORegistryEntry, id 0x100000100, retain 9>\n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice, id 0x100000101, registered, matched, active, busy 0 (12 ms), retain 4>\n"},
    {"SubtreesOfADerivedClass", Form::kSave, {"-r", "-c", "MiniBlock"},
     "+-o Disk@1  <class MiniDisk, registered, !matched, active, busy 1, retain 4>\n"
     "    {\n"
     "      \"Size\" = 512\n"
     "      \"Removable\" = Yes\n"
     "      \"Serial\" = <\"A12\">\n"
     "    }\n"
     "    \n"},
    {"SubtreeOfAMatchIsNotSearchedAgain", Form::kSave, {"-r", "-c", "IOService", "-d", "2"},
     "+-o Mini1,1  <class IOPlatformExpertDevice, registered, matched, active, busy 0, retain 4>\n"
     "  | {\n"
     "  | }\n"
     "  | \n"
     "  +-o PCI0@0  <class MiniBridge, registered, matched, active, busy 0, retain 5>\n"
     "  |   {\n"
     "  |     \"Config\" = {\"Lanes\"=4}\n"
     "  |     \"Note\" = \"a bridge whose note runs on past the eighty columns of a terminal, and on\"\n"
     "  |   }\n"
     "  |   \n"
     "  +-o Keys  <class MiniResources, retain 8>\n"
     "      {\n"
     "        \"IOKit\" = \"IOService\"\n"
     "      }\n"
     "      \n"},
    {"SubtreeOfAName", Form::kList, {"-rn", "Port"},
     "+-o Port  <class MiniPort, id 0x100000104, registered, matched, !active, busy 0, retain 7>\n"
     "    {\n"
     "      \"Speed\" = 480\n"
     "    }\n"
     "    \n"},
    {"KeyShowsTheWholeTreeWithThePropertiesOfWhatHasIt", Form::kList, {"-k", "Size"},
     "+-o Root  <class IORegistryEntry, id 0x100000100, retain 9>\n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice, id 0x100000101, registered, matched, active, busy 0 (12 ms), retain 4>\n"
     "    +-o PCI0@0  <class MiniBridge, id 0x100000102, registered, matched, active, busy 0 (3 ms), retain 5>\n"
     "    | +-o Disk@1  <class MiniDisk, id 0x100000103, registered, !matched, active, busy 1, retain 4>\n"
     "    | |   {\n"
     "    | |     \"Size\" = 512\n"
     "    | |     \"Removable\" = Yes\n"
     "    | |     \"Serial\" = <\"A12\">\n"
     "    | |   }\n"
     "    | |   \n"
     "    | +-o Port  <class MiniPort, id 0x100000104, registered, matched, !active, busy 0, retain 7>\n"
     "    +-o Keys  <class MiniResources, id 0x100000105, retain 8>\n"},
    {"TreeLocationAboveASubtreeOfNameAtLocation", Form::kList, {"-r", "-t", "-n", "Disk@1"},
     "+-o Root  <class IORegistryEntry, id 0x100000100, retain 9>\n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice, id 0x100000101, registered, matched, active, busy 0 (12 ms), retain 4>\n"
     "    +-o PCI0@0  <class MiniBridge, id 0x100000102, registered, matched, active, busy 0 (3 ms), retain 5>\n"
     "      +-o Disk@1  <class MiniDisk, id 0x100000103, registered, !matched, active, busy 1, retain 4>\n"
     "          {\n"
     "            \"Size\" = 512\n"
     "            \"Removable\" = Yes\n"
     "            \"Serial\" = <\"A12\">\n"
     "          }\n"
     "          \n"},
    {"InheritanceShowsTheClassChains", Form::kSave, {"-i", "-d3"},
     "+-o Root  <class IORegistryEntry, retain 9>\n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice:IOService:IORegistryEntry, registered, matched, active, busy 0, retain 4>\n"
     "    +-o PCI0@0  <class MiniBridge:IOService:IORegistryEntry, registered, matched, active, busy 0, retain 5>\n"
     "    +-o Keys  <class MiniResources:IOService:IORegistryEntry, retain 8>\n"},
    {"WidthEightyClipsLongLines", Form::kList, {"-lw80", "-d3"},
     "+-o Root  <class IORegistryEntry, id 0x100000100, retain 9>\n"
     "  | {\n"
     "  | }\n"
     "  | \n"
     "  +-o Mini1,1  <class IOPlatformExpertDevice, id 0x100000101, registered, match$\n"
     "    | {\n"
     "    | }\n"
     "    | \n"
     "    +-o PCI0@0  <class MiniBridge, id 0x100000102, registered, matched, active,$\n"
     "    |   {\n"
     "    |     \"Config\" = {\"Lanes\"=4}\n"
     "    |     \"Note\" = \"a bridge whose note runs on past the eighty columns of a te$\n"
     "    |   }\n"
     "    |   \n"
     "    +-o Keys  <class MiniResources, id 0x100000105, retain 8>\n"
     "        {\n"
     "          \"IOKit\" = \"IOService\"\n"
     "        }\n"
     "        \n"},
    {"HexShowsNumbersAndDataInHex", Form::kList, {"-x", "-r", "-n", "Disk"},
     "+-o Disk@1  <class MiniDisk, id 0x100000103, registered, !matched, active, busy 1, retain 4>\n"
     "    {\n"
     "      \"Size\" = 0x200\n"
     "      \"Removable\" = Yes\n"
     "      \"Serial\" = <41313200>\n"
     "    }\n"
     "    \n"},
    {"BoldName", Form::kList, {"-b", "-d", "2"},
     "+-o \033[1mRoot\033[0m  <class IORegistryEntry, id 0x100000100, retain 9>\n"
     "  +-o \033[1mMini1,1\033[0m  <class IOPlatformExpertDevice, id 0x100000101, registered, matched, active, busy 0 (12 ms), retain 4>\n"},
    {"ArchiveOfASubtree", Form::kList, {"-a", "-r", "-n", "Disk"},
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
     "<plist version=\"1.0\">\n"
     "<array>\n"
     "\t<dict>\n"
     "\t\t<key>IOObjectClass</key>\n\t\t<string>MiniDisk</string>\n"
     "\t\t<key>IOObjectRetainCount</key>\n\t\t<integer>4</integer>\n"
     "\t\t<key>IORegistryEntryID</key>\n\t\t<integer>4294967555</integer>\n"
     "\t\t<key>IORegistryEntryLocation</key>\n\t\t<string>1</string>\n"
     "\t\t<key>IORegistryEntryName</key>\n\t\t<string>Disk</string>\n"
     "\t\t<key>IOServiceBusyState</key>\n\t\t<integer>1</integer>\n"
     "\t\t<key>IOServiceBusyTime</key>\n\t\t<integer>0</integer>\n"
     "\t\t<key>IOServiceState</key>\n\t\t<integer>2</integer>\n"
     "\t\t<key>Removable</key>\n\t\t<true/>\n"
     "\t\t<key>Serial</key>\n\t\t<data>\n\t\tQTEyAA==\n\t\t</data>\n"
     "\t\t<key>Size</key>\n\t\t<integer>512</integer>\n"
     "\t</dict>\n"
     "</array>\n"
     "</plist>\n"},
    {"ArchiveOfNoMatch", Form::kList, {"-a", "-r", "-n", "Nothing"},
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
     "<plist version=\"1.0\">\n"
     "<array/>\n"
     "</plist>\n"},
};

class IoregOptionsTest : public BrowserTest, public testing::WithParamInterface<OptionsCase> {
 protected:
  // Builds the registry afresh for each run, writes it to a file in the form asked for and runs
  // the command on that file. The cases therefore also cover the writer and the reader of both
  // forms, and a change in either can fail them.
  BrowserRun Ioreg(const std::vector<std::string>& options, Form form) {
    const std::string snapshot =
        form == Form::kSave ? WriteSave(MakeIoregRegistry())
                            : WriteTempFile("mini.plist", *snapshot::IoregPlistBytes(MakeIoregRegistry(), "IOService", snapshot::PlistForm::Xml));
    // The options go after the command word, each as one argument just as the case gives it, so
    // splitting a group such as "-lw80" is left to the command.
    std::vector<std::string> arguments = {"--snapshot", snapshot, "ioreg"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Run(arguments);
  }
};

TEST_P(IoregOptionsTest, PrintsWhatIoregPrints) {
  const BrowserRun run = Ioreg(GetParam().options, GetParam().form);
  // The error text goes with the exit code because a refused option prints nothing to standard
  // output, and the comparison below would not say why.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, GetParam().out);
  // An accepted option must not warn either: a correct tree with a message beside it still fails.
  EXPECT_EQ(run.err, "");
}

// Makes one test of each row, so a new case needs only a row in the table.
INSTANTIATE_TEST_SUITE_P(Options, IoregOptionsTest, testing::ValuesIn(kOptionsCases), CaseName());

struct RefusedCase {
  const char* name;
  std::vector<std::string> options;
  // Only the part of the message that differs between cases. The test adds the program and command
  // names before it and the pointer to the help after it.
  const char* error;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// In a group the message names the one letter at fault: "-lqx" is refused for "-q", since l is a
// known option. The rest of an argument after -d is its value, so "-d-1" is depth "-1" and not two
// options, while a -w that ends the command line has no value at all.
const RefusedCase kRefusedCases[] = {
    {"UnknownOption", {"-l", "-z"}, "unknown option -z"},
    {"UnknownOptionInAGroup", {"-lqx"}, "unknown option -q"},
    {"SmartFormatting", {"-lf"}, "-f (ioreg's smart formatting of device-tree values) is not reproduced from a snapshot"},
    {"WidthWithoutValue", {"-l", "-w"}, "-w needs a value"},
    {"WidthNotANumber", {"-w", "wide"}, "-w cannot take \"wide\""},
    {"DepthNegative", {"-d-1"}, "-d cannot take \"-1\""},
    {"Operand", {"-l", "IOService"}, "ioreg takes no operand \"IOService\""},
};

// A class of its own because a parameterized fixture is tied to one parameter type, here
// RefusedCase.
class IoregRefusedTest : public BrowserTest, public testing::WithParamInterface<RefusedCase> {};

// One line of error and the pointer to the command's help, exit 2, nothing printed.
TEST_P(IoregRefusedTest, IsOneLineOfErrorAndExitTwo) {
  // The snapshot is a good one, so the options are the only reason left for the command to fail.
  std::vector<std::string> arguments = {"--snapshot", WriteSave(MakeIoregRegistry()), "ioreg"};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  const BrowserRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, 2);
  // The whole of standard error. For "-lqx" it is "kzr-ioreg: ioreg: unknown option -q" and then
  // the line "kzr-ioreg ioreg --help".
  EXPECT_EQ(run.err, std::string("kzr-ioreg: ioreg: ") + GetParam().error + "\nkzr-ioreg ioreg --help\n");
  // The options must be refused before any of the tree is printed. Text already written when the
  // error is found would fail here.
  EXPECT_EQ(run.out, "");
}

// The prefix "Options" can serve twice because the fixture's name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Options, IoregRefusedTest, testing::ValuesIn(kRefusedCases), CaseName());

using IoregPlaneTest = BrowserTest;

// In the words of every other command, naming the snapshot's planes.
TEST_F(IoregPlaneTest, APlaneTheSnapshotLacksIsRefused) {
  // Both runs below read this one file, so their messages can differ only through the commands.
  const std::string save = WriteSave(MakeIoregRegistry());
  const BrowserRun run = Run({"--snapshot", save, "ioreg", "-p", "IOFoo"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  // Unlike a refused option, a missing plane brings no pointer to the help, and the message does
  // not name the command.
  EXPECT_EQ(run.err, "kzr-ioreg: no plane \"IOFoo\" in the snapshot; its planes: IOService\n");
  // Holds the two commands to the same wording: changing the message in one of them alone fails
  // here.
  EXPECT_EQ(run.err, Run({"--snapshot", save, "tree", "--plane", "IOFoo"}).err);
}

// A text dump clipped at 80 columns, printed back whole (-w0), is the dump: its clipped entry
// and property lines given back as they show, "$" and all.
TEST_F(IoregPlaneTest, ClippedTextDumpIsGivenBackAsItShows) {
  // The dump is written by the snapshot library, not by the command, so the test compares the
  // command's drawing with a text made apart from it.
  const std::string dump = *snapshot::IoregTextBytes(MakeIoregRegistry(), "IOService", snapshot::TextForm{80});
  // Makes sure that something was clipped. If the note became short enough to fit, the comparison
  // below would pass without testing a clipped property.
  ASSERT_NE(dump.find("te$\n"), std::string::npos) << dump;  // the clipped "Note" line
  // -l asks for the properties the dump holds, and -w0 turns clipping off, so each "$" in the
  // output has to come from the dump itself.
  const BrowserRun run = Run({"--snapshot", WriteTempFile("clipped.txt", dump), "ioreg", "-l", "-w0"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, dump);
}

// A dump made with -i gives its class chains to -c, and its lines' id, states and busy time to
// the archive form.
TEST_F(IoregPlaneTest, TextDumpLinesGiveChainsStatesAndTimes) {
  // Two entry lines with no property blocks, so everything checked below has to come from the text
  // between the angle brackets.
  const std::string dump =
      "+-o Root  <class IORegistryEntry:OSObject, id 0x100000100, retain 9>\n"
      "  +-o Disk@1  <class MiniDisk:MiniBlock:IOService:IORegistryEntry:OSObject, id 0x100000103, registered, !matched, !active, busy 1 (2 ms), retain 4>\n";
  const std::string file = WriteTempFile("chains.txt", dump);
  // The disk's own class is MiniDisk. It is found only if MiniBlock, second in its chain, was read
  // from the line.
  const BrowserRun subtree = Run({"--snapshot", file, "ioreg", "-r", "-c", "MiniBlock"});
  EXPECT_EQ(subtree.exitCode, 0) << subtree.err;
  // The line keeps its full chain though -i is not given, and an empty property block is drawn
  // though the dump had none.
  EXPECT_EQ(subtree.out,
            "+-o Disk@1  <class MiniDisk:MiniBlock:IOService:IORegistryEntry:OSObject, id 0x100000103, registered, !matched, !active, busy 1 (2 ms), retain 4>\n"
            "    {\n"
            "    }\n"
            "    \n");
  const BrowserRun archive = Run({"--snapshot", file, "ioreg", "-a", "-r", "-c", "MiniBlock"});
  EXPECT_EQ(archive.exitCode, 0) << archive.err;
  // The class is the first name of the chain alone, 2 ms becomes 2000000 ns, and state 3 is
  // inactive (1) plus registered (2), from "registered, !matched, !active". Each member is looked
  // for by itself, so their order and any others in the archive do not matter.
  for (const char* member : {"<key>IOObjectClass</key>\n\t\t<string>MiniDisk</string>", "<key>IORegistryEntryID</key>\n\t\t<integer>4294967555</integer>",
                             "<key>IOServiceBusyState</key>\n\t\t<integer>1</integer>", "<key>IOServiceBusyTime</key>\n\t\t<integer>2000000</integer>",
                             "<key>IOServiceState</key>\n\t\t<integer>3</integer>"}) {
    EXPECT_NE(archive.out.find(member), std::string::npos) << member << " in\n" << archive.out;
  }
}

// The help names the command's options and is no error.
TEST_F(IoregPlaneTest, HelpIsTheCommandsOwn) {
  // No snapshot is named, so the help has to be printed without one.
  const BrowserRun run = Run({"ioreg", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  // rfind with position 0 can match only at the start, so this tests a prefix. The text after the
  // usage line's options may change freely, but a new letter in the group must be added here.
  EXPECT_EQ(run.out.rfind("usage: kzr-ioreg [--snapshot [PLANE=]FILE]... ioreg [-abilrtx]", 0), 0u) << run.out;
}

}  // namespace
}  // namespace kzr::browser_test
