// The snapshot reader and libplist's plist_from_bin agree on every binary property list of the
// fuzz corpora, the sample and the shared real saves (one save under valgrind): both refuse it,
// or both read the same values, but for the differences where the reader follows the format
// (plist_differential.h).
// The lists of every width combination and the damaged lists are compared in
// binary_plist_forms_test.cpp.
#include "plist_differential.h"
#include "snapshot_fixture.h"
#include "support/real_saves.h"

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

// A binary property list to compare: the sample, or a real save ("real" for the repetition that
// valgrind's runs leave out, support/real_saves.h).
struct ListFile {
  std::string path;
  bool real;
};

void PrintTo(const ListFile& file, std::ostream* out) { *out << file.path; }

std::vector<ListFile> SampleAndRealSaves() {
  std::vector<ListFile> files = {{SampleSnapshotPath(), false}};
  for (const std::string& save : BinaryPlistFilesIn(RegistryDumpsFolder())) files.push_back({save, true});
  return files;
}

class SaveAgreementTest : public SnapshotTest, public testing::WithParamInterface<ListFile> {};

TEST_P(SaveAgreementTest, ReaderAndLibplistAgree) { ExpectAgreementOnEach({GetParam().path}); }

std::string ListFileName(const testing::TestParamInfo<ListFile>& info) {
  std::string name = std::filesystem::path(info.param.path).stem().string();
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

KZR_INSTANTIATE_OVER_REAL_SAVES(Saves, SaveAgreementTest, SampleAndRealSaves(),
                                [](const ListFile& file) { return file.real ? file.path : std::string(); }, ListFileName);

}  // namespace
}  // namespace kzr::snapshot_test
