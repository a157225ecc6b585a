// Every shipped `ioreg -l` text dump, loaded and printed back by `ioreg` with the options it was
// made with, equals the dump line for line: the entry lines as the dump shows them, the
// properties in the dump's order, every value as ioreg printed it. A line ioreg clipped at its
// width ("$") counts when what it shows is a prefix of the line printed back.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "browser_fixture.h"
#include "ioreg_round_trip_flags.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

struct DumpCase {
  const char* file;   // below the shared folder
  const char* plane;  // the -p it was made with
  bool hex;           // made with -x
  bool quirky;
};

void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.file; }

const DumpCase kDumps[] = {
    {"registry-dumps/ioreg-text/MacBook4,1-10.5.7-ioreg-l.txt", "IOService", false, false},
    {"registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l.txt", "IOService", false, false},
    {"registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l-IODeviceTree.txt", "IODeviceTree", false, false},
    {"registry-dumps-quirks/Macmini1,1-10.4.11-ioreg-l.txt", "IOService", false, true},
    {"registry-dumps-quirks/MacBookAir3,2-10.6.6-ioreg-l.txt", "IOService", false, true},
    {"registry-dumps-quirks/MacBookPro10,1-10.7.5-ioreg-l.txt", "IOService", false, true},
    {"registry-dumps-quirks/iMac12,2-10.8.2-ioreg-l.txt", "IOService", false, true},
    {"registry-dumps-quirks/iMac8,1-10.8.3-ioreg-l.txt", "IOService", false, true},
};

std::string PathOf(const DumpCase& c) { return std::string(KZR_SHARED_DIR) + "/" + c.file; }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

class IoregRoundTripTest : public BrowserTest, public testing::WithParamInterface<DumpCase> {};

TEST_P(IoregRoundTripTest, PrintedBackTheDumpIsLineForLineTheSame) {
  const DumpCase& dump = GetParam();
  if (!std::filesystem::exists(PathOf(dump))) GTEST_SKIP() << "no " << PathOf(dump);
  if (dump.quirky && !kLoaderReadsQuirkyDumps) GTEST_SKIP() << "waits for the loader to read the quirky dumps' value forms";
  std::vector<std::string> options = {"--snapshot", std::string(dump.plane) + "=" + PathOf(dump), "ioreg", "-l", "-w0", "-p", dump.plane};
  if (dump.hex) options.push_back("-x");
  const BrowserRun run = Run(options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::string> lines = Lines(ReadFile(PathOf(dump)));
  // A "PLANE:" line above the tree is the sharer's, not ioreg's.
  if (!lines.empty() && lines.front() == std::string(dump.plane) + ":") lines.erase(lines.begin());
  const std::optional<std::string> difference = FirstDifference(lines, Lines(run.out));
  EXPECT_FALSE(difference.has_value()) << *difference;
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
