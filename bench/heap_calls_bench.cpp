// The plug-in's own heap calls on its hot paths, counted in a build of the plug-in whose
// malloc, calloc and free reach the allocation counter of tests/whitebox (the host stand-in,
// I/O Kit, Core Foundation and this program call the C library directly, so only the plug-in
// is counted). "heap_calls" is the number of blocks asked for per call:
//  - Name reads the node's ASCII plane string with one GetUTF8 and builds an ASCII host string;
//  - Path reads the plane the same way and turns I/O Kit's copied path, a CFString under 100
//    units, into a host string with CFString2RBString.
#include <benchmark/benchmark.h>
#include <snapshot/registry_installer.h>

#include <IOKitStandIn.h>

#include "api/host.h"
#include "support/bench_registries.h"
#include "whitebox/allocation_counter.h"

namespace {

using kzr::host::Host;
using kzr::host::ObjectRef;

// Reads the property of a grandchild of the IOService root (a short path) in every round,
// counting the plug-in's heap calls.
void BM_PluginHeapCalls(benchmark::State& state, const char* property) {
  kzr::snapshot::RegistryModel model = kzr::bench::GeneratedRegistry(100);
  kzr::snapshot::InstallRegistry(model);
  {
    Host host({.version = 2019.1, .pluginPath = KZR_HEAP_COUNTED_PLUGIN_PATH});
    const ObjectRef root = host.CallModule("IORegistryKZR", "ServiceRoot").object();
    const ObjectRef child = host.CallMethod(root, "Child", {kzr::host::Value::Integer(0)}).object();
    const ObjectRef node = host.CallMethod(child, "Child", {kzr::host::Value::Integer(0)}).object();
    kzr::whitebox::HeapCallCounter counter;
    for (auto _ : state) benchmark::DoNotOptimize(host.GetProperty(node, property));
    const kzr::whitebox::HeapCalls calls = counter.Stop();
    state.counters["heap_calls"] = benchmark::Counter(static_cast<double>(calls.blocks.size() + calls.zeroFilledBlocks.size()),
                                                      benchmark::Counter::kAvgIterations);
    state.SetLabel(host.GetProperty(node, "Path").text());
  }
  kzr::iokit::ResetRegistry();
}
BENCHMARK_CAPTURE(BM_PluginHeapCalls, Name, "Name");
BENCHMARK_CAPTURE(BM_PluginHeapCalls, Path, "Path");

}  // namespace

BENCHMARK_MAIN();
