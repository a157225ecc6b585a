// The browser over generated registries of 1,000 to 100,000 entries (explorer saves, fan-out 8):
// loading the snapshot file into the registry, walking the IOService tree through the plug-in's
// members while writing it as JSON (`kzr-ioreg --json tree`), and the same with every entry's
// properties (`kzr-ioreg --json tree -l`) on registries whose entries carry eight. Each reports
// its cost per entry ("entries" per second), so that the sizes can be compared; the walk with
// properties also the peak of the process's resident memory during the walks beyond what it held
// before them (the registry installed, the host loaded), per entry, beside the registry's own.
#include <benchmark/benchmark.h>
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <IOKitStandIn.h>

#include <malloc.h>

#include <cstdio>
#include <ostream>
#include <string>

#include <snapshot/registry_installer.h>

#include "api/host.h"
#include "commands/browser.h"
#include "json/node_writer.h"
#include "support/bench_registries.h"
#include "support/counting_buffer.h"
#include "support/free_at_once.h"
#include "support/process_memory.h"

namespace {

using kzr::bench::CountingBuffer;

// The generated registry of `entries` entries, written once as a save in the temporary folder.
std::string GeneratedSave(int64_t entries) {
  const std::string path = "/tmp/kzr-browser-bench-" + std::to_string(entries) + ".ioreg";
  const kzr::snapshot::RegistryModel model =
      kzr::snapshot::MakeSyntheticRegistry({.entries = static_cast<uint32_t>(entries), .fanOut = 8});
  if (kzr::snapshot::WriteSnapshotFile(path, kzr::snapshot::IoregSaveBytes(model))) std::abort();
  return path;
}

void BM_LoadSnapshot(benchmark::State& state) {
  const std::string path = GeneratedSave(state.range(0));
  for (auto _ : state) {
    if (kzr::snapshot::LoadSnapshots({{path, ""}})) state.SkipWithError("the snapshot does not load");
  }
  kzr::iokit::ResetRegistry();
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("entries");
}

void BM_WalkJsonTree(benchmark::State& state) {
  const std::string path = GeneratedSave(state.range(0));
  if (kzr::snapshot::LoadSnapshots({{path, ""}})) state.SkipWithError("the snapshot does not load");
  std::remove(path.c_str());
  kzr::host::Host host(kzr::ioreg::BrowserHostConfig(2019.1));
  kzr::ioreg::RegistryReader reader(host);
  CountingBuffer written;
  std::ostream out(&written);
  for (auto _ : state) {
    kzr::ioreg::JsonWriter json(out);
    kzr::ioreg::JsonTreeSink sink(reader, json);
    kzr::ioreg::WalkTree(reader, reader.PlaneRoot("IOService"), std::nullopt, sink);
  }
  kzr::iokit::ResetRegistry();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bytes_per_entry"] = static_cast<double>(written.count()) / static_cast<double>(state.iterations() * state.range(0));
}

// The resident memory the walk may add per entry, beyond the registry it walks.
constexpr double kEntryMemoryBudgetBytes = 2048;

// Installs the generated registry with properties; returns the resident bytes it added (0 where
// the system kept less than before, as it may for small registries).
uint64_t InstallGeneratedRegistry(int64_t entries) {
  kzr::bench::FreeAtOnceAsTheRealPlatformDoes();
  const uint64_t before = kzr::bench::ResidentBytes();
  {
    kzr::snapshot::RegistryModel model = kzr::bench::GeneratedRegistry(static_cast<uint32_t>(entries));
    kzr::snapshot::InstallRegistry(model);
  }
  malloc_trim(0);  // the model's memory back to the system, so that the walk's own peak shows
  const uint64_t after = kzr::bench::ResidentBytes();
  return after > before ? after - before : 0;
}

void BM_TreeJsonWithProperties(benchmark::State& state) {
  const double entries = static_cast<double>(state.range(0));
  const uint64_t registryBytes = InstallGeneratedRegistry(state.range(0));
  kzr::host::Host host(kzr::ioreg::BrowserHostConfig(2019.1));
  kzr::ioreg::RegistryReader reader(host);
  CountingBuffer written;
  std::ostream out(&written);
  if (!kzr::bench::ResetPeakResidentBytes()) state.SkipWithError("the peak of the resident set cannot be reset");
  const uint64_t before = kzr::bench::ResidentBytes();
  for (auto _ : state) {
    kzr::ioreg::JsonWriter json(out);
    kzr::ioreg::JsonTreeSink sink(reader, json, kzr::ioreg::NodeDetail::kProperties);
    kzr::ioreg::WalkTree(reader, reader.PlaneRoot("IOService"), std::nullopt, sink);
  }
  const uint64_t peak = kzr::bench::PeakResidentBytes();
  kzr::iokit::ResetRegistry();
  state.counters["entries"] = entries;
  const double peakPerEntry = static_cast<double>(peak > before ? peak - before : 0) / entries;
  state.counters["peak_bytes_per_entry"] = peakPerEntry;
  state.counters["memory_over_budget"] = peakPerEntry / kEntryMemoryBudgetBytes;
  state.counters["registry_bytes_per_entry"] = static_cast<double>(registryBytes) / entries;
  state.counters["json_bytes_per_entry"] = static_cast<double>(written.count()) / static_cast<double>(state.iterations()) / entries;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_LoadSnapshot)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkJsonTree)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeJsonWithProperties)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
