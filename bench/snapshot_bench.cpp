// Loading generated registries of 1,000 and 100,000 entries: from an explorer's save on disk
// (read, check, install) and from the synthetic generator in memory (install only). The
// "per_entry" counter is the time per entry, to compare across sizes.
#include <snapshot/registry_installer.h>
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <IOKitStandIn.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>

namespace {

using namespace kzr::snapshot;

// A save of `entries` generated entries in the temporary folder, written once per size.
const std::string& SaveOfSize(uint32_t entries) {
  static std::map<uint32_t, std::string> paths;
  auto [slot, added] = paths.try_emplace(entries);
  if (added) {
    slot->second = (std::filesystem::temp_directory_path() / ("kzr-bench-" + std::to_string(entries) + ".ioreg")).string();
    WriteSnapshotFile(slot->second, IoregSaveBytes(MakeSyntheticRegistry({entries, 8, 0, 0})));
  }
  return slot->second;
}

void PerEntry(benchmark::State& state) {
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LoadSave(benchmark::State& state) {
  const std::vector<SnapshotSource> sources = {{SaveOfSize(static_cast<uint32_t>(state.range(0))), ""}};
  for (auto _ : state) {
    if (const auto error = LoadSnapshots(sources)) state.SkipWithError(error->c_str());
  }
  kzr::iokit::ResetRegistry();
  PerEntry(state);
}

void ReadSave(benchmark::State& state) {
  const std::vector<SnapshotSource> sources = {{SaveOfSize(static_cast<uint32_t>(state.range(0))), ""}};
  for (auto _ : state) {
    RegistryModel model;
    if (const auto error = ReadSnapshots(sources, model)) state.SkipWithError(error->c_str());
    benchmark::DoNotOptimize(model.entries.data());
  }
  PerEntry(state);
}

void InstallSynthetic(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    kzr::iokit::ResetRegistry();  // the previous round's registry is freed outside the timing
    RegistryModel model = MakeSyntheticRegistry({static_cast<uint32_t>(state.range(0)), 8, 0, 0});
    state.ResumeTiming();
    InstallRegistry(model);
  }
  kzr::iokit::ResetRegistry();
  PerEntry(state);
}

BENCHMARK(LoadSave)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadSave)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(InstallSynthetic)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
