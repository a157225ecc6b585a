// How runs end: a snapshot that does not load prints the loader's message naming the file and
// exits with 2; a host exception prints what host code sees ("Class: message") and exits
// with 1; nothing to show (no driver, no statistics) says so and exits with 3; the binary itself
// returns each exit code.
#include <snapshot/snapshot_loader.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "api/host.h"
#include "browser_fixture.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

// Checks each ending of a run from two sides. Most tests call Run on a command line and compare
// exit code, standard output and standard error, while RunBinary starts the built binary through
// the shell for what only a real process shows. Expected error texts are mostly not written out:
// the snapshot tests take them from the loader itself, and the child tests from a host that makes
// the same call. Case tables drive the parameterized tests, and each test writes its own snapshot
// first, since the commands read it from a file.
struct BadSnapshotCase {
  const char* name;
  std::string bytes;     // the file's content, unless `path` names another file
  const char* plane;     // "" or the plane the argument names
  bool twice = false;    // the file named twice
};

void PrintTo(const BadSnapshotCase& c, std::ostream* out) { *out << c.name; }

// Runs while kBadSnapshots is initialized, before any test starts, so it cannot rely on a
// fixture's SetUp. A file that cannot be opened gives an empty string, not an error.
std::string SampleBytes() {
  std::ifstream in(SampleSnapshotPath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last two cases fail only because the file is named twice: one copy of the sample is a good
// save, and the second brings planes the first already holds. TruncatedSave keeps the first half
// of the sample's bytes, so it begins like a real save and breaks off later.
const BadSnapshotCase kBadSnapshots[] = {
    {"Empty", "", ""},
    {"Garbage", "not a registry at all", ""},
    {"TruncatedSave", SampleBytes().substr(0, SampleBytes().size() / 2), ""},
    {"XmlNotAnEntry", "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>Root</string></plist>", ""},
    {"XmlCutShort", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>IORegistryEntryName</key>", ""},
    {"SavesSharingAPlane", SampleBytes(), "", true},
    {"PlaneNamedTwice", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>IOObjectClass</key><string>IOService</string>"
                        "<key>IORegistryEntryName</key><string>X</string></dict></plist>", "IOUSB", true},
};

class BadSnapshotTest : public BrowserTest, public testing::WithParamInterface<BadSnapshotCase> {};

TEST_P(BadSnapshotTest, PrintsTheLoadersMessageAndExitsWith2) {
  const std::string file = WriteTempFile("bad-snapshot", GetParam().bytes);
  const std::string argument = *GetParam().plane ? std::string(GetParam().plane) + "=" + file : file;
  std::vector<std::string> arguments{"tree", "--snapshot", argument};
  if (GetParam().twice) arguments.insert(arguments.end(), {"--snapshot", argument});
  // The same sources as on the command line, read directly by the loader, so the test follows the
  // loader's wording without repeating it. With `twice` both the option and the source appear two
  // times.
  std::vector<snapshot::SnapshotSource> sources(GetParam().twice ? 2 : 1, snapshot::ParseSnapshotArgument(argument));
  snapshot::RegistryModel model;
  const std::optional<std::string> message = snapshot::ReadSnapshots(sources, model);
  // Must stop the test here: a file that loads leaves no message, and the comparison below
  // dereferences it.
  ASSERT_TRUE(message.has_value());

  const BrowserRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kzr-ioreg: " + *message + "\n");
  // Needed besides the equality above, which would also hold for a loader message that left the
  // file out.
  EXPECT_NE(run.err.find(file), std::string::npos) << "the message names the file";
}

INSTANTIATE_TEST_SUITE_P(Files, BadSnapshotTest, testing::ValuesIn(kBadSnapshots), CaseName());

TEST_F(BrowserTest, MissingFolderAndOversizedSnapshotsExitWith2) {
  const std::string oversized = WriteTempFile("huge.ioreg", "");
  // Grows the empty file to one byte over the limit, the smallest size that must be refused,
  // without the test building that much content in memory.
  std::filesystem::resize_file(oversized, snapshot::kMaxSnapshotFileBytes + 1);
  const std::string folder = std::filesystem::path(oversized).parent_path().string();
  for (const std::string& file : {oversized, folder, folder + "/absent.ioreg"}) {
    const BrowserRun run = Run({"--snapshot", file});
    EXPECT_EQ(run.exitCode, 2) << file;
    // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
    // message is left open because it differs among the three files.
    EXPECT_EQ(run.err.rfind("kzr-ioreg: " + file, 0), 0u) << run.err;
  }
}

struct RaisingCase {
  const char* name;
  const char* path;
  int32_t index;
};

void PrintTo(const RaisingCase& c, std::ostream* out) { *out << c.name; }

// A@1 has a child at index 1, as ChildWithinTheListIsShown checks, so 2 is the first index past
// its end. The smallest index is written as a subtraction because 2147483648 does not fit an int,
// and its negation would be a narrowing conversion inside the braces.
const RaisingCase kRaising[] = {
    {"IndexPastTheLastChild", "IOService:/A@1", 2},
    {"NegativeIndex", "IOService:/A@1", -1},
    {"LargestIndex", "IOService:/", 2147483647},
    {"SmallestIndex", "IOService:/", -2147483647 - 1},
    {"ChildOfALeaf", "IOService:/B/B1", 0},
};

class RaisingChildTest : public BrowserTest, public testing::WithParamInterface<RaisingCase> {
 protected:
  // What host code sees when it calls Child(index) on the node at the path itself.
  static std::string RaisedByHostCode(const std::vector<std::string>& components, int32_t index) {
    host::Host host({.version = 2019.1, .pluginPath = KZR_PLUGIN_PATH});
    host::Value node = host.CallModule("IORegistryKZR", "ServiceRoot");
    // The tiny registry's paths start at the root's one child, the platform ("IOService:/").
    node = host::Value::Object(host.ArrayElements(host.CallMethod(node.object(), "Children").object()).at(0));
    // Goes down one level per name; an empty list stays on the platform. The children are fetched
    // once per level, so assigning node inside the inner loop does not disturb it. A name that is
    // not found leaves node where it was, and of several children with one name the last is taken.
    for (const std::string& name : components) {
      for (const host::ObjectRef& child : host.ArrayElements(host.CallMethod(node.object(), "Children").object())) {
        const host::Value childName = host.GetProperty(child, "Name");
        if (childName.kind() == host::Value::Kind::kString && childName.text() == name) node = host::Value::Object(child);
      }
    }
    // The returned value is dropped: only the exception the call leaves in the host matters.
    host.CallMethod(node.object(), "Child", {host::Value::Integer(index)});
    const std::vector<host::RaisedException> raised = host.TakeExceptions();
    // Any count but one comes back as text, so the caller's comparison fails and shows the count.
    if (raised.size() != 1) return "raised " + std::to_string(raised.size()) + " exceptions";
    return raised[0].className + ": " + raised[0].message.value_or("");
  }
};

// The path's components by name alone, for the walk of RaisedByHostCode.
std::vector<std::string> NamesOf(const std::string& path) {
  std::vector<std::string> names;
  // "IOService:/B/B1" gives "B/B1" and then B and B1; "IOService:/A@1" gives A; "IOService:/"
  // leaves nothing to split and gives an empty list. The path must contain ":/".
  std::istringstream components(path.substr(path.find(":/") + 2));
  for (std::string component; std::getline(components, component, '/');) names.push_back(component.substr(0, component.find('@')));
  return names;
}

TEST_P(RaisingChildTest, PrintsWhatHostCodeSeesAndExitsWith1) {
  const std::string snapshot = WriteSave(MakeTinyRegistry());
  const BrowserRun run = Run({"child", GetParam().path, std::to_string(GetParam().index), "--snapshot", snapshot});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  // Fixes the exception's class independently of the host, so the equality below cannot pass on
  // two equal but different errors.
  EXPECT_EQ(run.err.rfind("OutOfBoundsException: Parameter index ", 0), 0u) << run.err;
  EXPECT_EQ(run.err, RaisedByHostCode(NamesOf(GetParam().path), GetParam().index) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Indexes, RaisingChildTest, testing::ValuesIn(kRaising), CaseName());

struct NothingCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;  // on stderr, without --json
  const char* json;     // on stdout, with --json
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

const NothingCase kNothing[] = {
    {"NoDriver", {"drives"}, "kzr-ioreg: NextDrive gave no block-storage driver\n", "[]\n"},
    {"NoAccelerator", {"gpu"}, "kzr-ioreg: no accelerator publishes PerformanceStatistics\n", "[]\n"},
    {"NoService", {"match", "NoSuchClass"}, "kzr-ioreg: no service matches NoSuchClass\n", "[]\n"},
    {"NoEntryPasses", {"find", "--name", "Nowhere"}, "kzr-ioreg: no entry of IOService passes the tests\n", "[]\n"},
};

class NothingToShowTest : public BrowserTest, public testing::WithParamInterface<NothingCase> {};

// The tiny registry has no block-storage driver and no accelerator; nothing found is exit 3 for
// every command that searches.
TEST_P(NothingToShowTest, ExitsWith3) {
  // A copy, because the parameter is const and the options are appended to it.
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.end(), {"--snapshot", WriteSave(MakeTinyRegistry())});
  const BrowserRun text = Run(arguments);
  EXPECT_EQ(text.exitCode, 3);
  EXPECT_EQ(text.out, "");
  EXPECT_EQ(text.err, GetParam().message);
  // The second run differs only by this option: the message on standard error gives way to an
  // empty array on standard output, so a reader of the JSON still gets a valid document, while the
  // exit code stays 3.
  arguments.push_back("--json");
  const BrowserRun asJson = Run(arguments);
  EXPECT_EQ(asJson.exitCode, 3);
  EXPECT_EQ(asJson.out, GetParam().json);
  EXPECT_EQ(asJson.err, "");
}

INSTANTIATE_TEST_SUITE_P(Commands, NothingToShowTest, testing::ValuesIn(kNothing), CaseName());

TEST_F(BrowserTest, ChildWithinTheListIsShown) {
  const nlohmann::json node = RunJson({"child", "IOService:/A@1", "1", "--snapshot", WriteSave(MakeTinyRegistry())});
  EXPECT_EQ(node["path"], "IOService:/A@1/A2@2");
}

// One run of the binary, with `environment` ("NAME=value ...") set for it: its exit code and its two streams.
BrowserRun RunBinary(const std::string& arguments, const std::string& folder, const std::string& environment = "") {
  const std::string out = folder + "/binary.out", err = folder + "/binary.err";
  // The shell splits the unquoted arguments, which lets one string carry several, so paths in them
  // must have no spaces. The environment goes in front as assignments that hold for this command
  // only. Both output files are overwritten by the next call with the same folder.
  const int status = std::system((environment + " " + KZR_IOREG_BINARY + " " + arguments + " >" + out + " 2>" + err).c_str());
  const auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // std::system returns a wait status, not the exit code itself; -1 stands for a shell that did
  // not exit normally and equals no expected code.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

struct BinaryCase {
  const char* name;
  const char* arguments;  // after the snapshot option
  int exitCode;
  const char* outStart;
  const char* errStart;
};

void PrintTo(const BinaryCase& c, std::ostream* out) { *out << c.name; }

// The starts are compared as prefixes, so an empty one leaves that stream unchecked. BadSnapshot
// adds a second --snapshot after the good one, and the run must still fail on it. Exit code 4 is
// covered by the plug-in test below.
const BinaryCase kBinaryCases[] = {
    {"Success", "tree --depth 0", 0, "+-o Root  <class IORegistryEntry>\n", ""},
    {"HostException", "child IOService:/ 9", 1, "", "OutOfBoundsException: Parameter index "},
    {"BadUsage", "tree --depth deep", 2, "", "kzr-ioreg: --depth needs a number of levels, not \"deep\"\nkzr-ioreg tree --help\n"},
    {"BadSnapshot", "--snapshot /nonexistent/registry.ioreg", 2, "", "kzr-ioreg: /nonexistent/registry.ioreg: "},
    {"NotFound", "show IOService:/Nowhere", 3, "", "kzr-ioreg: no entry IOService:/Nowhere\n"},
};

class BinaryExitTest : public BrowserTest, public testing::WithParamInterface<BinaryCase> {};

TEST_P(BinaryExitTest, ReturnsTheExitCode) {
  const std::string snapshot = WriteSave(MakeTinyRegistry());
  const std::string folder = std::filesystem::path(snapshot).parent_path().string();
  const BrowserRun run = RunBinary("--snapshot " + snapshot + " " + GetParam().arguments, folder);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
  EXPECT_EQ(run.out.rfind(GetParam().outStart, 0), 0u) << run.out;
  EXPECT_EQ(run.err.rfind(GetParam().errStart, 0), 0u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Runs, BinaryExitTest, testing::ValuesIn(kBinaryCases), CaseName());

// --plugin names the plug-in the browser loads, over $KZR_PLUGIN_PATH: the Mac's archive, which
// the host stand-in's Mach-O loader takes, shows what the plug-in shows host code here; a cut
// copy of it is refused by that loader, exit 4.
TEST_F(BrowserTest, PluginNamesTheLibraryLoadedOverTheEnvironment) {
  const std::string archive = KZR_DARWIN_PLUGIN;
  if (!std::filesystem::exists(archive)) GTEST_SKIP() << "make darwin builds " << archive;
  const std::string snapshot = WriteSave(MakeTinyRegistry());
  const std::string folder = std::filesystem::path(snapshot).parent_path().string();
  // The environment names a library that does not exist, so a run can succeed only if --plugin
  // wins over it.
  const std::string nothingThere = "KZR_PLUGIN_PATH=/nonexistent/KZRIORegistry.dylib";
  const BrowserRun mac = RunBinary("--plugin " + archive + " tree -l --snapshot " + snapshot, folder, nothingThere);
  EXPECT_EQ(mac.exitCode, 0) << mac.err;
  // The expected text comes from Run with the same command and snapshot, but without --plugin.
  EXPECT_EQ(mac.out, Run({"tree", "-l", "--snapshot", snapshot}).out);
  std::ifstream in(archive, std::ios::binary);
  // An ar archive starts with 8 bytes of magic followed by a 60-byte member header, so 40 bytes
  // keep the magic and only 32 bytes of the first header. The file is still recognized as an
  // archive and refused for its cut header.
  const std::string cut = WriteTempFile("cut.a", std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 40));
  const BrowserRun refused = RunBinary("--plugin " + cut + " tree --snapshot " + snapshot, folder, nothingThere);
  EXPECT_EQ(refused.exitCode, 4);
  EXPECT_EQ(refused.err, "kzr-ioreg: " + cut + ": an archive member header is cut off or malformed\n");
}

}  // namespace
}  // namespace kzr::browser_test
