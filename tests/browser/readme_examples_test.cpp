// The README's examples are what the browser prints: each "$ command" of its first example block
// runs in bash in a fresh folder (holding the README, and the build as "build/", as on a fresh
// clone after `make run`), in order, so that a command may use the files an earlier one wrote;
// its output (standard output and error) is the lines below it, where "..." stands for lines left
// out.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "browser_fixture.h"
#include "support/text_lines.h"

namespace kzr::browser_test {
namespace {

struct Example {
  std::string command;
  std::vector<std::string> shown;
};

// The examples of the block that starts with the IOService tree.
std::vector<Example> ReadmeExamples() {
  std::ifstream file(std::string(KZR_SOURCE_DIR) + "/README.md");
  std::vector<Example> examples;
  bool inBlock = false;
  for (std::string line; std::getline(file, line);) {
    if (!inBlock && line == "```text") {
      inBlock = true;
      continue;
    }
    if (!inBlock) continue;
    if (line == "```") break;
    if (line.rfind("$ ", 0) == 0) {
      examples.push_back({line.substr(2), {}});
    } else if (!examples.empty()) {
      examples.back().shown.push_back(line);
    }
  }
  return examples;
}

// Whether a shown line stands for lines left out: "..." however indented.
bool LeavesOut(const std::string& line) { return line.find_first_not_of(' ') == line.find("...") && line.ends_with("..."); }

// Whether `output` is what the example shows: every line, or where it shows "...", its other
// lines in order.
bool ShowsOutput(const std::vector<std::string>& shown, const std::vector<std::string>& output) {
  if (std::none_of(shown.begin(), shown.end(), LeavesOut)) return shown == output;
  size_t at = 0;
  for (const std::string& line : shown) {
    if (LeavesOut(line)) continue;
    while (at < output.size() && output[at] != line) ++at;
    if (at == output.size()) return false;
    ++at;
  }
  return true;
}

class ReadmeExamplesTest : public BrowserTest {};

TEST_F(ReadmeExamplesTest, EveryExampleRunsAsShown) {
  const std::vector<Example> examples = ReadmeExamples();
  ASSERT_GT(examples.size(), 10u);
  EXPECT_EQ(examples.front().command.rfind("build/kzr-ioreg tree", 0), 0u);
  const std::string folder = WriteTempFile("README.md", "");
  const std::string base = folder.substr(0, folder.rfind('/'));
  std::filesystem::copy_file(std::string(KZR_SOURCE_DIR) + "/README.md", folder, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::create_directory_symlink(KZR_BUILD_DIR, base + "/build");
  for (const Example& example : examples) {
    const std::string output = base + "/example.out", script = base + "/example.sh";
    // Run by bash, the shell the examples are written for (process substitution), the command on a
    // line of its own, so that its "# comment" ends there.
    std::ofstream(script) << "cd '" << base << "' && (\n" << example.command << "\n) >'" << output << "' 2>&1\n";
    std::system(("bash '" + script + "'").c_str());
    std::ifstream in(output);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(ShowsOutput(example.shown, Lines(text))) << example.command << "\nprints:\n" << text;
  }
}

}  // namespace
}  // namespace kzr::browser_test
