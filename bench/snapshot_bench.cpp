// Loading generated registries of 1,000 and 100,000 entries: from an explorer's save on disk
// (read, check, install), reading the save and the same registry's `ioreg -l` text (IOService),
// and from the synthetic generator in memory (install only). The
// "per_entry" counter is the time per entry, to compare across sizes and forms.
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

enum class Form { kSave, kText };

// A file of `entries` generated entries in `form` in the temporary folder, written once per
// size and form.
const std::string& FileOfSize(uint32_t entries, Form form) {
  static std::map<std::pair<uint32_t, Form>, std::string> paths;
  auto [slot, added] = paths.try_emplace({entries, form});
  if (!added) return slot->second;
  const bool save = form == Form::kSave;
  slot->second = (std::filesystem::temp_directory_path() / ("kzr-bench-" + std::to_string(entries) + (save ? ".ioreg" : ".txt"))).string();
  const RegistryModel model = MakeSyntheticRegistry({entries, 8, 0, 0});
  WriteSnapshotFile(slot->second, save ? IoregSaveBytes(model) : IoregTextBytes(model, "IOService").value_or(""));
  return slot->second;
}

const std::string& SaveOfSize(uint32_t entries) { return FileOfSize(entries, Form::kSave); }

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

// Reads and checks the file of `form`, without installing it.
void ReadFile(benchmark::State& state, Form form) {
  const std::vector<SnapshotSource> sources = {{FileOfSize(static_cast<uint32_t>(state.range(0)), form), ""}};
  for (auto _ : state) {
    RegistryModel model;
    if (const auto error = ReadSnapshots(sources, model)) state.SkipWithError(error->c_str());
    benchmark::DoNotOptimize(model.entries.data());
  }
  PerEntry(state);
}

void ReadSave(benchmark::State& state) { ReadFile(state, Form::kSave); }
void ReadText(benchmark::State& state) { ReadFile(state, Form::kText); }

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
BENCHMARK(ReadText)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(InstallSynthetic)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
