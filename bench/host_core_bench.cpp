// The host stand-in's own costs under everything else measured here: appending to a host array
// (amortised constant per element, whatever the length), a lock and unlock through the entry
// points with their books, and a module method called by its declaration through the plug-in.
#include <benchmark/benchmark.h>

#include "api/host.h"

namespace {

using kzr::host::Host;
using kzr::host::HostObject;

using NewInstanceProc = HostObject* (*)(const char*);
using LockProc = void (*)(HostObject*);
using CreateArrayProc = HostObject* (*)(int32_t, int32_t);
using InsertProc = void (*)(HostObject*, int32_t, HostObject*);
using GetInsertProc = InsertProc (*)(HostObject*);

template <typename Proc>
Proc Entry(const Host& host, const char* name) {
  return reinterpret_cast<Proc>(host.Resolve(name));
}

void BM_ArrayAppend(benchmark::State& state) {
  Host host({.version = 2019.1, .loadPlugin = false});
  auto create = Entry<CreateArrayProc>(host, "RuntimeArrayCreateSingleDimBoundedArray");
  auto unlock = Entry<LockProc>(host, "REALUnlockObject");
  HostObject* element = Entry<NewInstanceProc>(host, "PluginNewInstance")("RuntimeException");
  const int32_t length = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    HostObject* array = create(4, -1);
    InsertProc insert = Entry<GetInsertProc>(host, "PluginObjectArrayInsertProc")(array);
    for (int32_t i = 0; i < length; ++i) insert(array, i, element);
    unlock(array);
  }
  state.SetItemsProcessed(state.iterations() * length);
  unlock(element);
}
BENCHMARK(BM_ArrayAppend)->RangeMultiplier(16)->Range(16, 1 << 16);

void BM_LockUnlockThroughEntries(benchmark::State& state) {
  Host host({.version = 2019.1, .loadPlugin = false});
  auto lock = Entry<LockProc>(host, "REALLockObject");
  auto unlock = Entry<LockProc>(host, "REALUnlockObject");
  HostObject* object = Entry<NewInstanceProc>(host, "PluginNewInstance")("RuntimeException");
  for (auto _ : state) {
    lock(object);
    unlock(object);
  }
  unlock(object);
}
BENCHMARK(BM_LockUnlockThroughEntries);

void BM_ModuleMethodByDeclaration(benchmark::State& state) {
  Host host({.version = 2019.1});
  for (auto _ : state) benchmark::DoNotOptimize(host.CallModule("IORegistryKZR", "Present").boolean());
}
BENCHMARK(BM_ModuleMethodByDeclaration);

}  // namespace

BENCHMARK_MAIN();
