// The browser reads `ioreg -l` text as it reads the other forms, told apart by content, not by
// file name: the tree of a text dump is the tree of the save it was written from, and a dump
// that loads in part prints its warning on stderr while the command succeeds.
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

std::string TinyText() { return snapshot::IoregTextBytes(MakeTinyRegistry(), "IOService").value_or(""); }

TEST_F(BrowserTest, TextDumpNamedLikeASaveShowsTheTreeOfTheSave) {
  const BrowserRun fromSave = Run({"tree", "--snapshot", WriteSave(MakeTinyRegistry())});
  const BrowserRun fromText = Run({"tree", "--snapshot", WriteTempFile("tiny.ioreg", TinyText())});
  ASSERT_EQ(fromSave.exitCode, 0);
  EXPECT_EQ(fromText.exitCode, 0);
  EXPECT_EQ(fromText.err, "");
  EXPECT_EQ(fromText.out, fromSave.out);
}

TEST_F(BrowserTest, DumpCutOffWarnsOnStderrAndExitsWith0) {
  const std::string text = TinyText();
  const std::string cut = text.substr(0, text.rfind("+-o ") + 6);
  const std::string file = WriteTempFile("cut.txt", cut);
  const std::string folder = std::filesystem::path(file).parent_path().string();
  const int status = std::system((std::string(KZR_IOREG_BINARY) + " tree --verbose --snapshot " + file + " >" + folder + "/out 2>" + folder + "/err").c_str());
  const auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const size_t lastLine = static_cast<size_t>(std::count(cut.begin(), cut.end(), '\n')) + 1;
  EXPECT_EQ(read(folder + "/err"), "kzr-ioreg: warning: " + file + ": line " + std::to_string(lastLine) +
                                       ": the file is cut off inside this entry line; the entry is left out\n");
  EXPECT_EQ(read(folder + "/out").rfind("+-o Root  <class IORegistryEntry>\n", 0), 0u);
}

}  // namespace
}  // namespace kzr::browser_test
