// What converting a property list costs per value: Properties of one node whose entry holds a
// flat dictionary of 1,000 and of 100,000 scalar pairs (32-bit and 64-bit integers, doubles,
// booleans and short strings in turn, under distinct string keys), run side by side. The node
// keeps its loaded list, so each iteration is one fill of a new Dictionary and its release; the
// cost per value should not grow with the dictionary. "entries" counts the pairs of one fill,
// "setter_lookups" the lookups of the Dictionary's setter that the host saw in one fill.
#include <benchmark/benchmark.h>

#include <CFStandIn.h>
#include <CoreFoundation/CoreFoundation.h>
#include <IOKitStandIn.h>

#include <cstdint>
#include <cstdio>

#include "api/host.h"
#include "support/free_at_once.h"

namespace {

using kzr::host::Host;
using kzr::host::ObjectRef;

// A new scalar value the caller owns, of the kind that `i` picks.
CFTypeRef Scalar(int i) {
  const int32_t small = i;
  const int64_t wide = int64_t{i} << 33;
  const double real = i * 0.5;
  switch (i % 5) {
    case 0: return CFNumberCreate(nullptr, kCFNumberSInt32Type, &small);
    case 1: return CFNumberCreate(nullptr, kCFNumberSInt64Type, &wide);
    case 2: return CFNumberCreate(nullptr, kCFNumberFloat64Type, &real);
    case 3: return CFRetain(i % 2 ? kCFBooleanTrue : kCFBooleanFalse);
    default: return CFStringCreateWithCString(nullptr, "value", kCFStringEncodingASCII);
  }
}

// Empties the registry and gives its root `pairs` scalar properties.
void HoldFlatDictionary(int pairs) {
  kzr::iokit::ResetRegistry();
  for (int i = 0; i < pairs; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "key%06d", i);
    CFStringRef keyString = CFStringCreateWithCString(nullptr, key, kCFStringEncodingASCII);
    CFTypeRef value = Scalar(i);
    kzr::iokit::SetProperty(kzr::iokit::RootEntry(), keyString, value);
    CFRelease(value);
    CFRelease(keyString);
  }
}

void BM_PropertiesOfAFlatDictionary(benchmark::State& state) {
  kzr::bench::FreeAtOnceAsTheRealPlatformDoes();
  const int pairs = static_cast<int>(state.range(0));
  HoldFlatDictionary(pairs);
  Host host({.version = 2019.1});
  ObjectRef root = host.CallModule("IORegistryKZR", "ServiceRoot").object();
  {
    const ObjectRef filled = host.CallMethod(root, "Properties").object();
    if (host.DictionaryPairs(filled).size() != static_cast<size_t>(pairs)) state.SkipWithError("pairs went missing");
    state.counters["setter_lookups"] = host.MethodLookupCount(filled);
  }
  for (auto _ : state) benchmark::DoNotOptimize(host.CallMethod(root, "Properties"));
  state.counters["entries"] = pairs;
  state.counters["per_value"] = benchmark::Counter(
      static_cast<double>(pairs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  root.reset();
  kzr::iokit::ResetRegistry();
}
BENCHMARK(BM_PropertiesOfAFlatDictionary)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
