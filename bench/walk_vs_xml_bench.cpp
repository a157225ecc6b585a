// The plug-in against the shell-out route, on the same registries: a host program's walk
// through the plug-in (every node's Name, IOClass, Path and Properties), one driver's statistics
// through DarwinDriveStatisticsKZR, and the `ioreg -a` XML
// of the same plane serialised and parsed back with libplist. Generated registries of 1,000 to
// 100,000 entries with properties, and the largest real save; "entries" is what one round
// meets, "per_entry" its cost per entry.
#include <benchmark/benchmark.h>
#include <snapshot/registry_installer.h>

#include <IOKitStandIn.h>

#include "api/host.h"
#include "support/bench_registries.h"
#include "support/free_at_once.h"
#include "support/plugin_walk.h"
#include "support/xml_route.h"

namespace {

using kzr::snapshot::RegistryModel;

enum class Source { kGenerated, kLargestSave };

// The registry of a benchmark, labelled with what it is; false (the benchmark skipped) when
// the largest save cannot be read.
bool ReadRegistry(benchmark::State& state, Source source, RegistryModel& model) {
  kzr::bench::FreeAtOnceAsTheRealPlatformDoes();
  if (source == Source::kGenerated) {
    model = kzr::bench::GeneratedRegistry(static_cast<uint32_t>(state.range(0)));
    state.SetLabel("generated, " + std::to_string(kzr::bench::kPropertiesPerEntry) + " properties an entry");
    return true;
  }
  const std::optional<std::string> name = kzr::bench::ReadLargestSave(model);
  if (!name) state.SkipWithError("no real save in the shared folder");
  else state.SetLabel(*name);
  return name.has_value();
}

void CountEntries(benchmark::State& state, uint64_t entries) {
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["per_entry"] = benchmark::Counter(static_cast<double>(entries),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The walk on a host keeping the lean books, as the browser's does, or (for comparison) the
// strict books of the tests.
void BM_PluginWalk(benchmark::State& state, Source source, kzr::host::Bookkeeping books) {
  RegistryModel model;
  if (!ReadRegistry(state, source, model)) return;
  kzr::snapshot::InstallRegistry(model);
  kzr::host::Host host({.version = 2019.1, .siblings = kzr::host::SiblingClasses::kAll, .books = books});
  kzr::bench::WalkCount walked;
  for (auto _ : state) walked = kzr::bench::WalkThroughPlugin(host);
  CountEntries(state, walked.nodes);
  state.counters["dictionaries"] = static_cast<double>(walked.dictionaries);
  kzr::iokit::ResetRegistry();
}

void BM_XmlRoute(benchmark::State& state, Source source) {
  RegistryModel model;
  if (!ReadRegistry(state, source, model)) return;
  const kzr::bench::XmlRoute route(model, "IOService");
  if (!route.valid()) state.SkipWithError("the plane has no ioreg -a form");
  size_t bytes = 0;
  for (auto _ : state) bytes = route.SerialiseAndParse();
  CountEntries(state, kzr::bench::EntriesWalked(model, "IOService"));
  state.counters["xml_bytes"] = static_cast<double>(bytes);
}

// One driver's statistics as a host program reads them: a DarwinDriveStatisticsKZR, its first
// driver's properties (NextDrive, a wrapped CFDictionary holding "Statistics") and the key.
void BM_DriveStatistics(benchmark::State& state, Source source) {
  RegistryModel model;
  if (!ReadRegistry(state, source, model)) return;
  kzr::snapshot::InstallRegistry(model);
  kzr::host::Host host({.version = 2019.1, .siblings = kzr::host::SiblingClasses::kAll});
  for (auto _ : state) {
    const kzr::host::ObjectRef drives = host.NewInstance("DarwinDriveStatisticsKZR");
    const kzr::host::Value driver = host.CallMethod(drives, "NextDrive");
    const kzr::host::Value key = host.CallMethod(drives, "kIOBlockStorageDriverStatisticsKey");
    if (driver.IsNil() || key.IsNil()) state.SkipWithError("no driver statistics");
  }
  kzr::iokit::ResetRegistry();
}

BENCHMARK_CAPTURE(BM_PluginWalk, generated, Source::kGenerated, kzr::host::Bookkeeping::kLean)
    ->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PluginWalk, generated_strict_books, Source::kGenerated, kzr::host::Bookkeeping::kStrict)
    ->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_XmlRoute, generated, Source::kGenerated)
    ->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PluginWalk, largest_save, Source::kLargestSave, kzr::host::Bookkeeping::kLean)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_XmlRoute, largest_save, Source::kLargestSave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DriveStatistics, generated, Source::kGenerated)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DriveStatistics, largest_save, Source::kLargestSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
