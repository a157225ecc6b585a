// Every shipped `ioreg -l` text dump, loaded and printed back by `ioreg` with the options it was
// made with, equals the dump line for line: the entry lines as the dump shows them, the
// properties in the dump's order, every value as ioreg printed it. A line ioreg clipped at its
// width ("$") counts when what it shows is a prefix of the line printed back.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "browser_fixture.h"
#include "support/real_saves.h"

namespace kzr::browser_test {
namespace {

struct DumpCase {
  const char* file;   // below the shared folder
  const char* plane;  // the -p it was made with
  bool hex;           // made with -x
};

void PrintTo(const DumpCase& c, std::ostream* out) { *out << c.file; }

const DumpCase kDumps[] = {
    {"registry-dumps/ioreg-text/MacBook4,1-10.5.7-ioreg-l.txt", "IOService", false},
    {"registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l.txt", "IOService", false},
    {"registry-dumps/ioreg-text/MacBookPro12,1-10.12.1-ioreg-l-IODeviceTree.txt", "IODeviceTree", false},
    {"registry-dumps-quirks/Macmini1,1-10.4.11-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/MacBookAir3,2-10.6.6-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/MacBookPro10,1-10.7.5-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/iMac12,2-10.8.2-ioreg-l.txt", "IOService", false},
    {"registry-dumps-quirks/iMac8,1-10.8.3-ioreg-l.txt", "IOService", false},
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

// What ioreg drew left of a line: its run of "| " and "  " pairs.
size_t DrawingOf(const std::string& line) {
  size_t at = 0;
  while (at + 1 < line.size() && (line[at] == '|' || line[at] == ' ') && line[at + 1] == ' ') at += 2;
  return at;
}

std::string IdOf(const std::string& entryLine) {
  const size_t at = entryLine.find(", id 0x");
  return at == std::string::npos ? "" : entryLine.substr(at + 7, entryLine.find_first_of(",>", at + 7) - at - 7);
}

// An entry's lines as ioreg showed it first, after the drawing: by its id ("root" for the root).
using FirstShowings = std::map<std::string, std::vector<std::string>>;

// The dump as the registry holds it: an entry ioreg showed again (under a further parent, the
// same id; the root atop each plane's tree) is one entry, printed each time as ioreg showed it
// first. (ioreg read it again, and what changed between the readings, a retain count, an idle
// time, the dump shows as it changed.)
std::vector<std::string> AsTheRegistryHoldsIt(std::vector<std::string> lines, FirstShowings& firstShowing) {
  for (size_t start = 0; start < lines.size();) {
    size_t end = start + 1;
    while (end < lines.size() && lines[end].compare(DrawingOf(lines[end]), 4, "+-o ") != 0) ++end;
    const std::string id = start == 0 && lines[0].rfind("+-o Root  <class IORegistryEntry", 0) == 0 ? "root" : IdOf(lines[start]);
    const size_t own = end > start + 1 ? DrawingOf(lines[start + 1]) : 0;  // the drawing of its "{" line
    std::vector<std::string> shown;
    for (size_t i = start; i < end; ++i) shown.push_back(lines[i].substr(i == start ? DrawingOf(lines[i]) : std::min(own, lines[i].size())));
    const auto [first, isFirst] = firstShowing.emplace(id, shown);
    if (!id.empty() && !isFirst) {
      std::vector<std::string> again{lines[start].substr(0, DrawingOf(lines[start])) + first->second.front()};
      for (size_t i = 1; i < first->second.size(); ++i) again.push_back(lines[start + 1].substr(0, own) + first->second[i]);
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end));
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(start), again.begin(), again.end());
      end = start + again.size();
    }
    start = end;
  }
  return lines;
}

// The dump's trees, each with its plane: after a "PLANE:" line (the sharer's, not ioreg's), or
// the row's plane.
std::vector<std::pair<std::string, std::vector<std::string>>> Trees(const std::vector<std::string>& lines, const std::string& plane) {
  std::vector<std::pair<std::string, std::vector<std::string>>> trees;
  for (const std::string& line : lines) {
    const bool header = !line.empty() && line.back() == ':' && line.find_first_of(" |+\"") == std::string::npos;
    if (header) trees.emplace_back(line.substr(0, line.size() - 1), std::vector<std::string>());
    else if (trees.empty()) trees.emplace_back(plane, std::vector<std::string>{line});
    else trees.back().second.push_back(line);
  }
  return trees;
}

class IoregRoundTripTest : public BrowserTest, public testing::WithParamInterface<DumpCase> {};

TEST_P(IoregRoundTripTest, PrintedBackTheDumpIsLineForLineTheSame) {
  const DumpCase& dump = GetParam();
  if (!std::filesystem::exists(PathOf(dump))) GTEST_SKIP() << "no " << PathOf(dump);
  const auto trees = Trees(Lines(ReadFile(PathOf(dump))), dump.plane);
  const bool namesItsPlanes = trees.size() > 1 || trees.front().first != dump.plane;
  const std::string snapshot = namesItsPlanes ? PathOf(dump) : std::string(dump.plane) + "=" + PathOf(dump);
  FirstShowings firstShowings;
  for (const auto& [plane, lines] : trees) {
    std::vector<std::string> options = {"--snapshot", snapshot, "ioreg", "-l", "-w0", "-p", plane};
    if (dump.hex) options.push_back("-x");
    const BrowserRun run = Run(options);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::optional<std::string> difference = FirstDifference(AsTheRegistryHoldsIt(lines, firstShowings), Lines(run.out));
    EXPECT_FALSE(difference.has_value()) << plane << ": " << *difference;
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
