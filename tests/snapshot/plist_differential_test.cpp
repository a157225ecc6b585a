// The snapshot reader and libplist's plist_from_bin agree on every binary property list of the
// fuzz corpora, the sample and the shared real saves: both refuse it, or both read the same
// values, but for the differences where the reader follows the format (plist_differential.h).
// The lists of every width combination and the damaged lists are compared in
// binary_plist_forms_test.cpp.
#include "plist_differential.h"
#include "snapshot_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kzr::snapshot_test {
namespace {

std::vector<std::string> BinaryPlistFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  if (folder.empty() || !std::filesystem::is_directory(folder)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    char magic[8] = {};
    if (in.read(magic, sizeof magic) && std::string(magic, sizeof magic) == "bplist00") files.push_back(entry.path().string());
  }
  return files;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ExpectAgreementOnEach(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    const PlistComparison comparison = CompareWithLibplist(Contents(file));
    EXPECT_TRUE(comparison.agree) << file << ": " << comparison.account;
  }
}

TEST_F(SnapshotTest, ReaderAndLibplistAgreeOnTheFuzzCorpora) {
  const std::string corpora = std::string(KZR_SOURCE_DIR) + "/fuzz/corpus/";
  const std::vector<std::string> snapshots = BinaryPlistFilesIn(corpora + "snapshot_fuzz");
  const std::vector<std::string> lists = BinaryPlistFilesIn(corpora + "plist_differential_fuzz");
  ASSERT_FALSE(snapshots.empty());
  ASSERT_FALSE(lists.empty());
  ExpectAgreementOnEach(snapshots);
  ExpectAgreementOnEach(lists);
}

TEST_F(SnapshotTest, ReaderAndLibplistAgreeOnTheSampleAndTheRealSaves) {
  ExpectAgreementOnEach({SampleSnapshotPath()});
  if (RegistryDumpsFolder().empty()) GTEST_SKIP() << "no shared registry dumps";
  const std::vector<std::string> saves = BinaryPlistFilesIn(RegistryDumpsFolder());
  ASSERT_FALSE(saves.empty());
  ExpectAgreementOnEach(saves);
}

}  // namespace
}  // namespace kzr::snapshot_test
