// Finding the shipped saves by file name in their folders.
#include "reference/shipped_saves.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kzr::reference_test {
namespace {

// Turns a save's bare file name into its path, and lists the names there are. Both directions walk
// these folders and apply the same filter, so they agree on what counts as a save. The order
// matters to SavePath, which returns the first match.
std::vector<std::filesystem::path> SaveFolders() {
  const std::filesystem::path shared = KZR_SHARED_DIR;
  return {shared / "registry-dumps", shared / "registry-dumps" / "ioreg-text", shared / "registry-dumps-quirks"};
}

bool IsSnapshot(const std::filesystem::directory_entry& file) {
  return file.is_regular_file() && file.path().extension() != ".md";
}

}  // namespace

std::optional<std::string> SavePath(const std::string& save) {
  if (save.empty()) return std::string(KZR_SOURCE_DIR) + "/fixtures/sample-mac.ioreg";
  for (const std::filesystem::path& folder : SaveFolders()) {
    std::error_code error;
    // With an error code, a missing file doesn't throw and the search moves on.
    const std::filesystem::directory_entry file(folder / save, error);
    if (!error && IsSnapshot(file)) return file.path().string();
  }
  return std::nullopt;
}

std::vector<std::string> ShippedSaves() {
  std::vector<std::string> saves;
  for (const std::filesystem::path& folder : SaveFolders()) {
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
      if (IsSnapshot(file)) saves.push_back(file.path().filename().string());
    }
  }
  // Directory iteration has no specified order, so sorting keeps the list repeatable.
  std::sort(saves.begin(), saves.end());
  return saves;
}

}  // namespace kzr::reference_test
