// The Core Foundation stand-in's costs that the plug-in's walks rest on: a dictionary lookup
// (constant on average, whatever the size), enumeration per pair, and making and freeing
// objects through the quarantine.
#include <CFStandIn.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A dictionary of `count` string keys "key<i>" to numbers, and the keys, both owned here.
struct StringKeyedDictionary {
  explicit StringKeyedDictionary(int count) {
    dictionary =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (int i = 0; i < count; ++i) {
      std::string text = "key" + std::to_string(i);
      keys.push_back(CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8));
      CFNumberRef value = CFNumberCreate(nullptr, kCFNumberIntType, &i);
      CFDictionarySetValue(dictionary, keys.back(), value);
      CFRelease(value);
    }
  }
  ~StringKeyedDictionary() {
    for (CFStringRef key : keys) CFRelease(key);
    CFRelease(dictionary);
  }
  CFMutableDictionaryRef dictionary;
  std::vector<CFStringRef> keys;
};

void BM_DictionaryLookup(benchmark::State& state) {
  StringKeyedDictionary fixture(static_cast<int>(state.range(0)));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CFDictionaryGetValue(fixture.dictionary, fixture.keys[next]));
    next = (next + 7919) % fixture.keys.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DictionaryLookup)->Arg(100)->Arg(10000)->Arg(1000000);

void BM_DictionaryApplyPerPair(benchmark::State& state) {
  StringKeyedDictionary fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int pairs = 0;
    CFDictionaryApplyFunction(
        fixture.dictionary, [](const void*, const void*, void* count) { ++*static_cast<int*>(count); }, &pairs);
    benchmark::DoNotOptimize(pairs);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DictionaryApplyPerPair)->Arg(100)->Arg(100000);

void BM_NumberCreateRelease(benchmark::State& state) {
  int value = 42;
  for (auto _ : state) CFRelease(CFNumberCreate(nullptr, kCFNumberIntType, &value));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberCreateRelease);

void BM_ConstantString(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CFSTR("IORegistryEntryPropertyKeys"));
}
BENCHMARK(BM_ConstantString);

}  // namespace

BENCHMARK_MAIN();
