// The I/O Kit stand-in's costs per entry, at 1,000 to 1,000,000 entries: building a registry,
// walking a node with very many children (an iterator step and a path per child), matching by a
// superclass over the whole IOService plane, and holding a handle for every entry at once. Each
// should stay linear: compare the per-item times across sizes.
#include <IOKitStandIn.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace kzr::iokit;

// A registry of `count` leaves in groups of 100 under the root in IOService, each leaf with a
// name of its own and a location, of a class that inherits from IOService.
void BuildGroupedRegistry(int count) {
  ResetRegistry();
  DeclareClass("Leaf", "IOService");
  EntryRef group;
  for (int i = 0; i < count; ++i) {
    if (i % 100 == 0) {
      group = AddEntry("IOService", "group");
      AttachChild(RootEntry(), group, "IOService");
    }
    EntryRef leaf = AddEntry("Leaf", ("leaf" + std::to_string(i)).c_str());
    AttachChild(group, leaf, "IOService");
    SetLocationInPlane(leaf, "IOService", "1");
  }
}

// Returns a new iterator over the services of the class that the caller owns.
io_iterator_t MatchingIterator(const char* className) {
  io_iterator_t iterator = IO_OBJECT_NULL;
  IOServiceGetMatchingServices(kIOMasterPortDefault, IOServiceMatching(className), &iterator);
  return iterator;
}

void BM_BuildRegistry(benchmark::State& state) {
  for (auto _ : state) BuildGroupedRegistry(static_cast<int>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetRegistry();
}
BENCHMARK(BM_BuildRegistry)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_WalkWideNode(benchmark::State& state) {
  ResetRegistry();
  EntryRef wide = AddEntry("IOService", "wide");
  AttachChild(RootEntry(), wide, "IOService");
  for (int i = 0; i < state.range(0); ++i) AttachChild(wide, AddEntry("IOService", "child"), "IOService");
  io_registry_entry_t handle = NewEntryHandle(wide);
  for (auto _ : state) {
    io_iterator_t children = IO_OBJECT_NULL;
    IORegistryEntryGetChildIterator(handle, "IOService", &children);
    while (io_object_t child = IOIteratorNext(children)) {
      io_string_t path;
      benchmark::DoNotOptimize(IORegistryEntryGetPath(child, "IOService", path));
      IOObjectRelease(child);
    }
    IOObjectRelease(children);
  }
  IOObjectRelease(handle);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetRegistry();
}
BENCHMARK(BM_WalkWideNode)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MatchBySuperclass(benchmark::State& state) {
  BuildGroupedRegistry(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    io_iterator_t services = MatchingIterator("IOService");
    while (io_object_t service = IOIteratorNext(services)) IOObjectRelease(service);
    IOObjectRelease(services);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetRegistry();
}
BENCHMARK(BM_MatchBySuperclass)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_HoldEveryEntry(benchmark::State& state) {
  BuildGroupedRegistry(static_cast<int>(state.range(0)));
  std::vector<io_object_t> held;
  held.reserve(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    io_iterator_t leaves = MatchingIterator("Leaf");
    while (io_object_t leaf = IOIteratorNext(leaves)) held.push_back(leaf);
    for (io_object_t leaf : held) {
      io_name_t name;
      benchmark::DoNotOptimize(IORegistryEntryGetNameInPlane(leaf, "IOService", name));
    }
    for (io_object_t leaf : held) IOObjectRelease(leaf);
    held.clear();
    IOObjectRelease(leaves);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  ResetRegistry();
}
BENCHMARK(BM_HoldEveryEntry)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
