// How walking the registry through nodes scales: a synthetic registry of 1,000 and of 100,000
// entries walked through Children, Name, IOClass and Path (the cost per entry should not grow
// with the registry), and Children of one node with 1,000 and with 100,000 children (linear).
#include <benchmark/benchmark.h>

#include <IOKitStandIn.h>

#include <cmath>
#include <string>
#include <vector>

#include "api/host.h"

namespace {

using kzr::host::Host;
using kzr::host::ObjectRef;
using kzr::host::Value;

constexpr const char* kPlane = "IOService";

// Fills the registry with `entries` entries below the root, three levels deep and of equal
// fan-out at each level, so that paths are as long in a small registry as in a large one.
void BuildTree(int entries) {
  kzr::iokit::ResetRegistry();
  const int fanOut = static_cast<int>(std::ceil(std::cbrt(entries)));
  std::vector<kzr::iokit::EntryRef> level{kzr::iokit::RootEntry()};
  int made = 0;
  while (made < entries) {
    std::vector<kzr::iokit::EntryRef> next;
    for (size_t p = 0; p < level.size() && made < entries; ++p) {
      for (int c = 0; c < fanOut && made < entries; ++c, ++made) {
        std::string name = "entry" + std::to_string(made);
        next.push_back(kzr::iokit::AddEntry("IOService", name.c_str()));
        kzr::iokit::AttachChild(level[p], next.back(), kPlane);
      }
    }
    level = std::move(next);
  }
}

// One node below the root with `children` children.
void BuildWideNode(int children) {
  kzr::iokit::ResetRegistry();
  kzr::iokit::EntryRef wide = kzr::iokit::AddEntry("IOService", "Wide");
  kzr::iokit::AttachChild(kzr::iokit::RootEntry(), wide, kPlane);
  for (int i = 0; i < children; ++i) {
    std::string name = "child" + std::to_string(i);
    kzr::iokit::AttachChild(wide, kzr::iokit::AddEntry("IOService", name.c_str()), kPlane);
  }
}

// Reads Name, IOClass and Path of every node below `node` and returns how many there were.
int64_t WalkBelow(Host& host, const ObjectRef& node) {
  int64_t visited = 0;
  for (const ObjectRef& child : host.ArrayElements(host.CallMethod(node, "Children").object())) {
    for (const char* property : {"Name", "IOClass", "Path"}) benchmark::DoNotOptimize(host.GetProperty(child, property));
    visited += 1 + WalkBelow(host, child);
  }
  return visited;
}

// Cost per entry shown as "per_entry" (seconds).
void CountPerEntry(benchmark::State& state, int64_t entries) {
  state.counters["per_entry"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_WalkRegistry(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  BuildTree(entries);
  Host host;
  for (auto _ : state) {
    ObjectRef root = host.CallModule("IORegistryKZR", "ServiceRoot").object();
    if (WalkBelow(host, root) != entries) state.SkipWithError("the walk missed entries");
  }
  CountPerEntry(state, entries);
}
BENCHMARK(BM_WalkRegistry)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ChildrenOfAWideNode(benchmark::State& state) {
  const int children = static_cast<int>(state.range(0));
  BuildWideNode(children);
  Host host;
  for (auto _ : state) {
    ObjectRef root = host.CallModule("IORegistryKZR", "ServiceRoot").object();
    ObjectRef wide = host.CallMethod(root, "Child", {Value::Integer(0)}).object();
    Value list = host.CallMethod(wide, "Children");
    if (host.ArrayElements(list.object()).size() != static_cast<size_t>(children)) {
      state.SkipWithError("Children missed children");
    }
  }
  CountPerEntry(state, children);
}
BENCHMARK(BM_ChildrenOfAWideNode)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
