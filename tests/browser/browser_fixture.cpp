// The browser tests' fixture, runs and files.
#include "browser_fixture.h"

#include <IOKitStandIn.h>
#include <snapshot/snapshot_writer.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/browser.h"

namespace kzr::browser_test {

// Gives each browser test an emptied registry and a temporary folder of its own, and finds the
// snapshot files that parameterised tests run over. The registry is reset before the base
// fixture's SetUp and again before its TearDown, so that what a run left there is gone by the time
// the base closes. RunJson builds on Run, and WriteSave on WriteTempFile, which needs the folder
// that SetUp made. In the lists of cases an empty file name is a marker: the sample in one, no
// dump files in the other.
void BrowserTest::SetUp() {
  iokit::ResetRegistry();
  BalancedBooksTest::SetUp();
  std::string pattern = (std::filesystem::temp_directory_path() / "kzr-browser-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` has to be writable and afterwards holds the
  // real path. `folder_` is set only on success, which lets TearDown skip the removal when it is
  // empty.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
}

void BrowserTest::TearDown() {
  iokit::ResetRegistry();
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
  BalancedBooksTest::TearDown();
}

host::Bookkeeping BrowserTest::BooksUnderTest() {
  const char* books = std::getenv("KZR_BROWSER_BOOKS");
  return books != nullptr && std::string(books) == "lean" ? host::Bookkeeping::kLean : host::Bookkeeping::kStrict;
}

bool OnlyLoadWarnings(const std::string& err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("kzr-ioreg: warning: ", 0) == 0 || line == kWarningsCutLine) continue;
    const nlohmann::json list = nlohmann::json::parse(line, nullptr, false);  // with --json
    if (!list.is_object() || list.size() != 1 || !list.contains("warnings") || !list["warnings"].is_array()) return false;
  }
  return true;
}

BrowserRun BrowserTest::Run(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  BrowserRun run;
  run.exitCode = ioreg::RunBrowser(arguments, out, err, BooksUnderTest());
  run.out = out.str();
  run.err = err.str();
  return run;
}

nlohmann::json BrowserTest::RunJson(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--json");
  const BrowserRun run = Run(arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(OnlyLoadWarnings(run.err)) << run.err;
  return nlohmann::json::parse(run.out, nullptr, false);
}

nlohmann::json BrowserTest::RunJsonOfSearch(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--json");
  const BrowserRun run = Run(arguments);
  const nlohmann::json found = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_EQ(run.exitCode, found.empty() ? 3 : 0) << run.err;
  return found;
}

std::string BrowserTest::WriteTempFile(const std::string& name, const std::string& bytes) {
  const std::string path = folder_ + "/" + name;
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the path is handed to a run.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string BrowserTest::WriteSave(const snapshot::RegistryModel& model, const std::string& name) {
  return WriteTempFile(name, snapshot::IoregSaveBytes(model));
}

std::string SampleSnapshotPath() { return std::string(KZR_SOURCE_DIR) + "/fixtures/sample-mac.ioreg"; }

std::vector<std::string> RegistryDumpFiles() {
  std::vector<std::string> files;
  for (const char* name : {"registry-dumps", "registry-dumps-quirks"}) {
    const std::filesystem::path folder = std::filesystem::path(KZR_SHARED_DIR) / name;
    if (!std::filesystem::is_directory(folder)) continue;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
      if (item.is_regular_file() && item.path().filename() != "README.md") files.push_back(item.path().string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> SampleAndSaveFiles() {
  std::vector<std::string> files = RegistryDumpFiles();
  files.insert(files.begin(), "");
  return files;
}

std::string SnapshotOfCase(const std::string& file) { return file.empty() ? SampleSnapshotPath() : file; }

namespace {

// A test name from a case's file name (`forNone` for a case of no file), as gtest takes it.
std::string FileTestName(const std::string& file, const char* forNone) {
  std::string name = file.empty() ? forNone : std::filesystem::path(file).filename().string();
  // "mac-1.ioreg" becomes "mac_1_ioreg". The cast matters because isalnum is undefined for
  // negative char values, which bytes of a non-ASCII name can be.
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace

std::string SaveFileTestName(const testing::TestParamInfo<std::string>& info) {
  return FileTestName(info.param, "BundledSample");
}

std::vector<std::string> RegistryDumpParameters() {
  std::vector<std::string> files = RegistryDumpFiles();
  // One empty name keeps the suite from having no cases, so a lack of dumps shows up as a test
  // called "Absent".
  return files.empty() ? std::vector<std::string>{""} : files;
}

std::string RegistryDumpTestName(const testing::TestParamInfo<std::string>& info) {
  return FileTestName(info.param, "Absent");
}

}  // namespace kzr::browser_test
