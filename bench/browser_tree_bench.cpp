// The browser over generated registries of 1,000 to 100,000 entries (explorer saves, fan-out 8):
// loading the snapshot file into the registry, and walking the IOService tree through the
// plug-in's members while writing it as JSON (`kzr-ioreg --json tree`). Each reports its cost
// per entry ("entries" per second), so that the sizes can be compared.
#include <benchmark/benchmark.h>
#include <snapshot/snapshot_loader.h>
#include <snapshot/snapshot_writer.h>
#include <snapshot/synthetic_registry.h>

#include <IOKitStandIn.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "api/host.h"
#include "support/counting_buffer.h"
#include "json_node_writer.h"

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
  kzr::host::Host host({.version = 2019.1, .pluginPath = KZR_PLUGIN_PATH});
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

BENCHMARK(BM_LoadSnapshot)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkJsonTree)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
