// Generated registries with properties, and the largest real save.
#include "support/bench_registries.h"

#include <snapshot/snapshot_loader.h>
#include <snapshot/synthetic_registry.h>

#include <algorithm>
#include <filesystem>

#include "support/largest_save.h"

namespace kzr::bench {

// Provides the registry models that benchmarks run on, generated or read from disk, and counts
// what a walk over one plane of a model meets.
snapshot::RegistryModel GeneratedRegistry(uint32_t entries) {
  return snapshot::MakeSyntheticRegistry({.entries = entries, .fanOut = 8, .properties = kPropertiesPerEntry});
}

std::optional<std::string> ReadLargestSave(snapshot::RegistryModel& model) {
  const std::filesystem::path largest =
      LargestExplorerSave(std::filesystem::path(KZR_SHARED_DIR) / "registry-dumps");
  // ReadSnapshots returns an error when it fails, so a true result means failure.
  if (largest.empty() || snapshot::ReadSnapshots({{largest.string(), ""}}, model)) return std::nullopt;
  return largest.filename().string();
}

uint64_t EntriesWalked(const snapshot::RegistryModel& model, const std::string& plane) {
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  if (found == model.planes.end() || model.entries.empty()) return 0;
  const auto index = static_cast<snapshot::PlaneIndex>(found - model.planes.begin());
  uint64_t met = 0;
  // A stack of its own keeps deep trees off the call stack. Nothing marks visited entries, so an
  // entry under two parents is counted twice with all below it, and a cycle would never end.
  std::vector<snapshot::EntryIndex> pending = {model.root};
  while (!pending.empty()) {
    const snapshot::EntryIndex entry = pending.back();
    pending.pop_back();
    ++met;
    if (const snapshot::PlanePlace* place = model.FindPlace(entry, index)) {
      pending.insert(pending.end(), place->children.begin(), place->children.end());
    }
  }
  return met;
}

}  // namespace kzr::bench
