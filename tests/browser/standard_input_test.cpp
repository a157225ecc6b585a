// `--snapshot -` reads the snapshot from standard input, in any form, told by its content as a
// file's (`ssh mac ioreg -l | kzr-ioreg --snapshot - tree`), the plane named before "=" too; an
// empty standard input is refused as an empty file is. Streams named as files read as standard
// input does: process substitution (`--snapshot <(ssh mac ioreg -l)`, `diff <(...) <(...)`) and
// /dev/stdin; /dev/null, no stream of a snapshot, is refused.
#include <snapshot/snapshot_writer.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "browser_fixture.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

// Runs the built browser through a shell with a snapshot arriving on a stream, and compares its
// output with a run on the same bytes in a named file, or checks the refusal. Shell runs leave
// standard output and standard error in `out` and `err`, in the folder where WriteTempFile put its
// file, and the tests read them back from there. The next shell run in that folder overwrites
// both, so they must be read before it starts.
struct InputCase {
  const char* name;
  std::string (*bytes)();
  // Carries its own "=", so that it joins straight onto `-` or a path: "IODeviceTree=" gives
  // `IODeviceTree=-`, and an empty one leaves the bare `-`.
  const char* planeNamed;  // before the file in --snapshot
  const char* plane;
};

void PrintTo(const InputCase& input, std::ostream* out) { *out << input.name; }

const InputCase kInputs[] = {
    {"Save", [] { return snapshot::IoregSaveBytes(MakeTinyRegistry()); }, "", "IOService"},
    {"XmlList", [] { return *snapshot::IoregPlistBytes(MakeTinyRegistry(), "IOService", snapshot::PlistForm::Xml); }, "", "IOService"},
    {"BinaryList", [] { return *snapshot::IoregPlistBytes(MakeTinyRegistry(), "IOService", snapshot::PlistForm::Binary); }, "", "IOService"},
    {"Text", [] { return *snapshot::IoregTextBytes(MakeTinyRegistry(), "IOService"); }, "", "IOService"},
    {"TextOfANamedPlane", [] { return *snapshot::IoregTextBytes(MakeTinyRegistry(), "IODeviceTree"); }, "IODeviceTree=", "IODeviceTree"},
};

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StandardInputTest : public BrowserTest, public testing::WithParamInterface<InputCase> {};

TEST_P(StandardInputTest, ShowsTheTreeOfTheSnapshotPipedIn) {
  const std::string file = WriteTempFile("piped", GetParam().bytes());
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // The shell opens the file as standard input, so the browser is given only `-` and has no file
  // name to tell the form by.
  const std::string command = std::string(KZR_IOREG_BINARY) + " tree --plane " + GetParam().plane + " --snapshot " + GetParam().planeNamed +
                              "- <" + file + " >" + folder + "/out 2>" + folder + "/err";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << FileText(folder + "/err");
  EXPECT_EQ(FileText(folder + "/err"), "");
  const BrowserRun fromFile = Run({"tree", "--plane", GetParam().plane, "--snapshot", GetParam().planeNamed + file});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // Two equal outputs prove little if both are nearly empty; the smallest tree expected here,
  // IODeviceTree's, has three lines (Root, / and Disk Q) and just passes.
  EXPECT_GT(std::count(fromFile.out.begin(), fromFile.out.end(), '\n'), 2) << "entries below the root";
  EXPECT_EQ(FileText(folder + "/out"), fromFile.out);
}

INSTANTIATE_TEST_SUITE_P(Forms, StandardInputTest, testing::ValuesIn(kInputs),
                         [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// What bash prints running `script`, its standard error apart, and its exit code.
struct ShellRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Names bash because process substitution is not in POSIX sh, which std::system may run. The
// script goes inside single quotes, so it must hold none itself, and the redirections take in all
// that its commands write.
ShellRun RunInBash(const std::string& folder, const std::string& script) {
  const std::string command = "bash -c '" + script + "' >" + folder + "/out 2>" + folder + "/err";
  const int status = std::system(command.c_str());
  // -1 stands for a shell that did not exit normally and equals no real exit code. For a pipeline
  // bash gives the last command's code, so the browser must come last in a script for its own code
  // to be seen.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileText(folder + "/out"), FileText(folder + "/err")};
}

TEST_F(BrowserTest, ProcessSubstitutionAndDevStdinReadAsTheFileTheyStream) {
  const std::string file = WriteTempFile("dump.txt", *snapshot::IoregTextBytes(MakeTinyRegistry(), "IOService"));
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const BrowserRun fromFile = Run({"tree", "--snapshot", file});
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  const std::string browser = std::string(KZR_IOREG_BINARY);
  for (const std::string& script : {browser + " tree --snapshot <(cat " + file + ")", "cat " + file + " | " + browser + " tree --snapshot /dev/stdin",
                                    browser + " tree --snapshot IOService=<(cat " + file + ")"}) {
    const ShellRun run = RunInBash(folder, script);
    EXPECT_EQ(run.exitCode, 0) << script << ": " << run.err;
    EXPECT_EQ(run.err, "") << script;
    EXPECT_EQ(run.out, fromFile.out) << script;
  }
}

TEST_F(BrowserTest, DiffTakesTwoProcessSubstitutions) {
  const std::string text = *snapshot::IoregTextBytes(MakeTinyRegistry(), "IOService");
  const std::string before = WriteTempFile("before.txt", text);
  const std::string after = WriteTempFile("after.txt", text.substr(0, text.rfind("+-o ")));  // its last entry gone
  const std::string folder = std::filesystem::path(before).parent_path().string();
  const BrowserRun fromFiles = Run({"diff", before, after});
  ASSERT_EQ(fromFiles.exitCode, 1) << fromFiles.err;
  const ShellRun run = RunInBash(folder, std::string(KZR_IOREG_BINARY) + " diff <(cat " + before + ") <(cat " + after + ")");
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // Drops everything up to the end of the "+++ " line, as the headers name the inputs and a
  // stream's path is not the file's. The + 1 steps over the newline already matched, so the second
  // find stops at the end of that line; without such a line the whole output is kept.
  const auto body = [](const std::string& out) { return out.substr(out.find("\n+++ ") == std::string::npos ? 0 : out.find('\n', out.find("\n+++ ") + 1)); };
  EXPECT_EQ(body(run.out), body(fromFiles.out));
  EXPECT_NE(body(run.out), "");
}

TEST_F(BrowserTest, DevNullIsRefusedAsNoStreamOfASnapshot) {
  const std::string folder = std::filesystem::path(WriteTempFile("none", "")).parent_path().string();
  const ShellRun run = RunInBash(folder, std::string(KZR_IOREG_BINARY) + " tree --snapshot /dev/null");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kzr-ioreg: /dev/null: neither a regular file nor a stream (a pipe or a terminal)\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(BrowserTest, AnEmptyStandardInputIsRefused) {
  const std::string folder = std::filesystem::path(WriteTempFile("none", "")).parent_path().string();
  // Here the shell opens /dev/null and the browser is given only `-`, so the refusal is about
  // empty input, not about the kind of file as when /dev/null is named.
  const int status = std::system((std::string(KZR_IOREG_BINARY) + " tree --snapshot - </dev/null >" + folder + "/out 2>" + folder + "/err").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(FileText(folder + "/err"), "kzr-ioreg: -: standard input is empty\n");
  EXPECT_EQ(FileText(folder + "/out"), "");
}

}  // namespace
}  // namespace kzr::browser_test
