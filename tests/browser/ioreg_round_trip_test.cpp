// Every shipped `ioreg -l` text dump, loaded and printed back by `ioreg` with the options it was
// made with, equals the dump line for line: the entry lines as the dump shows them at each place
// (an entry under several parents, which ioreg read anew at each, and the root atop each tree
// included), the properties in the dump's order as shown there, every value as ioreg printed it.
// A line ioreg clipped at its width ("$") counts when what it shows is a prefix of the line
// printed back. Left out are the lines a person added: the "PLANE:" line before a tree, and text
// around a tree (a prompt, an upload's boundaries). A dump cut inside an entry's line or properties
// prints back up to its cut, that line as it was, every line above drawn as the dump draws it.
#include <filesystem>
#include <fstream>

#include "browser_fixture.h"
#include "support/real_saves.h"
#include "support/text_lines.h"

namespace kzr::browser_test {
namespace {

struct DumpCase {
  const char* file;   // below the shared folder
  const char* plane;  // the -p it was made with
  bool hex;           // made with -x
  // A dump of another plane made at the same moment, which the rows load with it (joined by id).
  const char* sameMoment = nullptr;
  const char* itsPlane = nullptr;
};

void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.file; }

const DumpCase kDumps[] = {
    {"registry-dumps/ioreg-text/MacBook4,1-10.5.7-ioreg-l.txt", "IOService", false},
    {"registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l.txt", "IOService", false,
     "registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l-IODeviceTree.txt", "IODeviceTree"},
    {"registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l-IODeviceTree.txt", "IODeviceTree", false,
     "registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l.txt", "IOService"},
    {"registry-dumps-quirks/Macmini1,1-10.4.11-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/MacBookAir3,2-10.6.6-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/MacBookPro10,1-10.7.5-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/iMac12,2-10.8.2-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/iMac8,1-10.8.3-ioreg-l.txt", "IOService", false},
};

std::string PathOf(const char* file) { return std::string(KZR_SHARED_DIR) + "/" + file; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first line where `printed` departs from the dump, or none.
std::optional<std::string> FirstDifference(const std::vector<std::string>& dump, const std::vector<std::string>& printed) {
  for (size_t i = 0; i < std::min(dump.size(), printed.size()); ++i) {
    const std::string& shown = dump[i];
    const bool clipped = !shown.empty() && shown.back() == '$';
    const bool same = clipped ? printed[i].compare(0, shown.size() - 1, shown, 0, shown.size() - 1) == 0 && printed[i].size() >= shown.size() - 1
                              : printed[i] == shown;
    if (!same) return "line " + std::to_string(i + 1) + ":\n  dump:    " + shown.substr(0, 300) + "\n  printed: " + printed[i].substr(0, 300);
  }
  if (dump.size() != printed.size()) return "the dump has " + std::to_string(dump.size()) + " lines, ioreg printed " + std::to_string(printed.size());
  return std::nullopt;
}

using Tree = std::pair<std::string, std::vector<std::string>>;  // a plane and the lines of its tree

// The dump's trees, each with its plane: after a "PLANE:" line (the sharer's, not ioreg's), or
// the row's plane.
std::vector<Tree> Trees(const std::vector<std::string>& lines, const std::string& plane) {
  std::vector<Tree> trees;
  for (const std::string& line : lines) {
    const bool header = !line.empty() && line.back() == ':' && line.find_first_of(" |+\"") == std::string::npos;
    if (header) trees.emplace_back(line.substr(0, line.size() - 1), std::vector<std::string>());
    else if (trees.empty()) trees.emplace_back(plane, std::vector<std::string>{line});
    else trees.back().second.push_back(line);
  }
  return trees;
}

class IoregRoundTripTest : public BrowserTest, public testing::WithParamInterface<DumpCase> {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    if (!std::filesystem::exists(PathOf(GetParam().file))) GTEST_SKIP() << "no " << PathOf(GetParam().file);
  }

  static std::vector<Tree> TreesOf(const std::string& text) { return Trees(Lines(text), GetParam().plane); }

  // The --snapshot arguments that load `path` (the row's dump, as the test changed it) and the
  // dump made with it.
  static std::vector<std::string> Snapshots(const std::string& path, const std::vector<Tree>& trees) {
    const DumpCase& dump = GetParam();
    const bool namesItsPlanes = trees.size() > 1 || trees.front().first != dump.plane;
    std::vector<std::string> options = {"--snapshot", namesItsPlanes ? path : std::string(dump.plane) + "=" + path};
    if (dump.sameMoment) options.insert(options.end(), {"--snapshot", std::string(dump.itsPlane) + "=" + PathOf(dump.sameMoment)});
    return options;
  }

  // Each of `trees` printed back from the snapshots `loaded`: the first difference, if any.
  static std::optional<std::string> PrintedBack(const std::vector<Tree>& trees, const std::vector<std::string>& loaded) {
    for (const auto& [plane, lines] : trees) {
      std::vector<std::string> options = loaded;
      options.insert(options.end(), {"ioreg", "-l", "-w0", "-p", plane});
      if (GetParam().hex) options.push_back("-x");
      const BrowserRun run = Run(options);
      if (run.exitCode != 0) return plane + ": exit code " + std::to_string(run.exitCode) + ": " + run.err;
      if (std::optional<std::string> difference = FirstDifference(lines, Lines(run.out))) return plane + ": " + *difference;
    }
    return std::nullopt;
  }
};

TEST_P(IoregRoundTripTest, PrintedBackTheDumpIsLineForLineTheSame) {
  const std::vector<Tree> trees = TreesOf(ReadFile(PathOf(GetParam().file)));
  EXPECT_EQ(PrintedBack(trees, Snapshots(PathOf(GetParam().file), trees)), std::nullopt);
}

// A prompt with its command and a web upload's boundaries and form headers around the dump are
// left out: it prints back as the dump was.
TEST_P(IoregRoundTripTest, PrintedBackInsideAnUploadIsTheDumpWithoutWhatSurroundsIt) {
  const std::string dump = ReadFile(PathOf(GetParam().file));
  const std::string upload = "------WebKitFormBoundary7MA4YWxkTrZu0gW\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\n$ ioreg -l\n" +
                             dump + "\r\n------WebKitFormBoundary7MA4YWxkTrZu0gW--\r\n";
  const std::vector<Tree> trees = TreesOf(dump);
  EXPECT_EQ(PrintedBack(trees, Snapshots(WriteTempFile("upload.txt", upload), trees)), std::nullopt);
}

// A dump cut inside the entry line nearest its middle prints back up to its cut, the last line
// as it was: the entry it shows is kept, so every line above is drawn as the dump draws it.
TEST_P(IoregRoundTripTest, PrintedBackCutInsideAnEntryLineIsTheDumpUpToItsCut) {
  const std::string dump = ReadFile(PathOf(GetParam().file));
  const size_t middle = dump.find("+-o ", dump.size() / 2);
  ASSERT_NE(middle, std::string::npos);
  const std::string cut = dump.substr(0, middle + 12);
  const std::vector<Tree> trees = TreesOf(cut);
  EXPECT_EQ(PrintedBack({trees.back()}, Snapshots(WriteTempFile("cut.txt", cut), trees)), std::nullopt);
}

// A dump cut inside a property line of the entry nearest its middle, in its key and in its
// value, prints back up to its cut: the entry keeps the properties above, the line as it was.
TEST_P(IoregRoundTripTest, PrintedBackCutInsideAnEntrysPropertiesIsTheDumpUpToItsCut) {
  const std::string dump = ReadFile(PathOf(GetParam().file));
  const size_t entry = dump.find("+-o ", dump.size() / 2);
  const size_t key = dump.find("\n", dump.find("{", entry)) + 1;  // the line after the entry's "{"
  const size_t equals = dump.find("\" = ", key);
  ASSERT_NE(equals, std::string::npos);
  for (const size_t end : {dump.find('"', key) + 4, equals + 6}) {
    const std::string cut = dump.substr(0, end);
    SCOPED_TRACE(cut.substr(cut.rfind('\n') + 1));
    const std::vector<Tree> trees = TreesOf(cut);
    EXPECT_EQ(PrintedBack({trees.back()}, Snapshots(WriteTempFile("cut.txt", cut), trees)), std::nullopt);
  }
}

// Every text dump of the shared folders has its row (with the options it was made with).
TEST(IoregRoundTripTable, HoldsEveryShippedTextDump) {
  for (const char* folder : {"registry-dumps/ioreg-text", "registry-dumps-quirks"}) {
    const std::filesystem::path path = std::filesystem::path(KZR_SHARED_DIR) / folder;
    if (!std::filesystem::is_directory(path)) continue;
    for (const auto& item : std::filesystem::directory_iterator(path)) {
      if (item.path().extension() != ".txt") continue;
      const std::string file = std::string(folder) + "/" + item.path().filename().string();
      EXPECT_TRUE(std::any_of(std::begin(kDumps), std::end(kDumps), [&](const DumpCase& c) { return file == c.file; })) << file;
    }
  }
}

std::string DumpName(const testing::TestParamInfo<DumpCase>& info) {
  std::string name = std::filesystem::path(info.param.file).filename().string();
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Dumps, IoregRoundTripTest, kDumps, &DumpCase::file, DumpName);

}  // namespace
}  // namespace kzr::browser_test
