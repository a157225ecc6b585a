// What the browser tests share: a fixture that empties the registry around each test (so the
// property values a run installs are gone before the books are checked), runs of the browser
// as a library with its output captured, and the snapshot files the tests read.
#ifndef KZR_TESTS_BROWSER_BROWSER_FIXTURE_H
#define KZR_TESTS_BROWSER_BROWSER_FIXTURE_H

#include <nlohmann/json.hpp>
#include <snapshot/registry_model.h>

#include <string>
#include <vector>

#include "api/host_config.h"
#include "support/balanced_books.h"

namespace kzr::browser_test {

// One run of the browser: its exit code and what it wrote.
struct BrowserRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class BrowserTest : public BalancedBooksTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The books the browser's host keeps in these runs: the strict ones, or the lean ones the
  // browser keeps itself when $KZR_BROWSER_BOOKS is "lean" (the suite runs once so too).
  static host::Bookkeeping BooksUnderTest();
  // Runs the browser's commands with `arguments` (argv without the program name).
  static BrowserRun Run(const std::vector<std::string>& arguments);
  // Runs them with --json added; the output parsed (the test fails when the run fails).
  static nlohmann::json RunJson(std::vector<std::string> arguments);
  // The same for a search that may find nothing (exit code 3, an empty array).
  static nlohmann::json RunJsonOfSearch(std::vector<std::string> arguments);

  // A file in this test's temporary folder holding `bytes`; returns its path.
  std::string WriteTempFile(const std::string& name, const std::string& bytes);
  // `model` written as an explorer's save in the temporary folder; returns its path.
  std::string WriteSave(const snapshot::RegistryModel& model, const std::string& name = "registry.ioreg");

 private:
  std::string folder_;
};

// Names the tests of a table of cases after each case's `name`.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// The line after load warnings cut to one line each.
inline constexpr const char* kWarningsCutLine = "kzr-ioreg: --verbose shows the warnings whole, -q none";
// Whether `err` holds nothing but the warnings of snapshots that load in part (a real dump's
// quirks), one a line (and the line after them where they were cut), or (with --json) one JSON
// line of their list.
bool OnlyLoadWarnings(const std::string& err);
// The sample registry that the project ships.
std::string SampleSnapshotPath();
// The files of the shared registry dumps folders (the clean ones with their subfolders, and the
// dumps with ioreg's quirks and hand edits), every file but a README; empty when they are absent.
std::vector<std::string> RegistryDumpFiles();
// The same as the parameters of a test over the dumps: one empty name, which the test skips,
// when the folder is absent.
std::vector<std::string> RegistryDumpParameters();
// The name of such a test: the dump's file name in letters, digits and "_" ("Absent" for none).
std::string RegistryDumpTestName(const testing::TestParamInfo<std::string>& info);

// For tests over the sample and every real save: "" (the sample) and the dump files; the file a
// case names ("" the sample's); the case's test name ("BundledSample" or the file name).
std::vector<std::string> SampleAndSaveFiles();
std::string SnapshotOfCase(const std::string& file);
std::string SaveFileTestName(const testing::TestParamInfo<std::string>& info);

}  // namespace kzr::browser_test

#endif
