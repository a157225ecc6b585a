// Tests that repeat the same paths over several real registry saves run, under valgrind, over one
// save of each file form. KZR_INSTANTIATE_OVER_REAL_SAVES instantiates a parameterized suite twice:
// as PREFIX over every case but those of the repeated saves, and as PREFIX_MoreSaves over those,
// which valgrind's runs leave out (tests/CMakeLists.txt); the plain and sanitizer runs take both.
//
//   KZR_INSTANTIATE_OVER_REAL_SAVES(SharedDumps, RegistryDumpTest, kDumps, &DumpFacts::file, DumpName);
//
// A case names its save through `fileOf` (a member pointer or a callable giving a file name or
// path; "" or null for a case of no real save, which always runs). Of each form (the file's extension),
// the save whose file name sorts first is kept; the others of that form are the repetition.
// Where two saves of one form take different paths through the code, instantiate them apart.
#ifndef KZR_TESTS_SUPPORT_REAL_SAVES_H
#define KZR_TESTS_SUPPORT_REAL_SAVES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kzr {

// The file name of a case's save: "" for none (an empty text or a null pointer).
inline std::string SaveFileName(const std::string& file) { return std::filesystem::path(file).filename().string(); }
inline std::string SaveFileName(const char* file) { return file != nullptr ? SaveFileName(std::string(file)) : ""; }

// The cases of the saves that repeat another save of their form (`repeated`), or all the others.
template <typename Cases, typename FileOf>
auto RealSaveCases(const Cases& cases, FileOf fileOf, bool repeated) {
  const auto fileName = [&](const auto& one) { return SaveFileName(std::invoke(fileOf, one)); };
  std::map<std::string, std::string> keptOfForm;  // extension to the first file name
  for (const auto& one : cases) {
    const std::string name = fileName(one);
    if (name.empty()) continue;
    const std::string form = std::filesystem::path(name).extension().string();
    if (!keptOfForm.count(form) || name < keptOfForm[form]) keptOfForm[form] = name;
  }
  std::vector<std::decay_t<decltype(*std::begin(cases))>> part;
  for (const auto& one : cases) {
    const std::string name = fileName(one);
    const bool isRepeat = !name.empty() && keptOfForm[std::filesystem::path(name).extension().string()] != name;
    if (isRepeat == repeated) part.push_back(one);
  }
  return part;
}

}  // namespace kzr

#define KZR_INSTANTIATE_OVER_REAL_SAVES(prefix, suite, cases, fileOf, nameGenerator)                                \
  INSTANTIATE_TEST_SUITE_P(prefix, suite, testing::ValuesIn(kzr::RealSaveCases(cases, fileOf, false)), nameGenerator); \
  INSTANTIATE_TEST_SUITE_P(prefix##_MoreSaves, suite, testing::ValuesIn(kzr::RealSaveCases(cases, fileOf, true)),   \
                           nameGenerator)

#endif
