// The largest explorer's save (".ioreg") in a folder of real registry snapshots, which the figures
// of the benchmarks and the soak are taken over.
#ifndef KZR_TESTS_SUPPORT_LARGEST_SAVE_H
#define KZR_TESTS_SUPPORT_LARGEST_SAVE_H

#include <filesystem>
#include <system_error>

namespace kzr {

// The path of the largest ".ioreg" file in `folder`; empty when there is none (or no folder).
inline std::filesystem::path LargestExplorerSave(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path largest;
  for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
    if (file.path().extension() != ".ioreg") continue;
    if (largest.empty() || file.file_size() > std::filesystem::file_size(largest)) largest = file.path();
  }
  return largest;
}

}  // namespace kzr

#endif
