// The cost of the plug-in's text work seen from host code: a class name read by MatchingServices
// in place (ASCII), from a copy (UTF-8 without a zero byte after it), through the host's string
// data (UTF-16 from 2012.0) or its conversion (UTF-16 below 2012.0); and the node's Name, read
// through the plane string and built as ASCII, on hosts below and from 2017.0.
#include <benchmark/benchmark.h>

#include <IOKitStandIn.h>

#include <string>

#include "api/host.h"
#include "strings/host_string.h"

namespace {

using kzr::host::Host;
using kzr::host::Value;

void BuildOneService() {
  kzr::iokit::ResetRegistry();
  kzr::iokit::AttachChild(kzr::iokit::RootEntry(), kzr::iokit::AddEntry("IOPCIDevice", "GFX0"), "IOService");
}

const std::string kUTF16ClassName("I\0O\0P\0C\0I\0D\0e\0v\0i\0c\0e\0", 22);

void BM_MatchingServicesClassName(benchmark::State& state, const std::string& bytes, uint32_t encoding,
                                  bool zeroAfter, double hostVersion) {
  BuildOneService();
  Host host({.version = hostVersion});
  Value className = Value::String(kzr::host::StringRef::Adopt(
      kzr::host::NewString(bytes.data(), static_cast<int32_t>(bytes.size()), encoding, zeroAfter)));
  for (auto _ : state) benchmark::DoNotOptimize(host.CallModule("IORegistryKZR", "MatchingServices", {className}));
}
BENCHMARK_CAPTURE(BM_MatchingServicesClassName, ascii_in_place, std::string("IOPCIDevice"),
                  kzr::host::kEncodingASCII, true, 2019.1);
BENCHMARK_CAPTURE(BM_MatchingServicesClassName, utf8_copied, std::string("IOPCIDevice"), kzr::host::kEncodingUTF8,
                  false, 2016.4);
BENCHMARK_CAPTURE(BM_MatchingServicesClassName, utf16_string_data, kUTF16ClassName, kzr::host::kEncodingUTF16, true,
                  2019.1);
BENCHMARK_CAPTURE(BM_MatchingServicesClassName, utf16_converted, kUTF16ClassName, kzr::host::kEncodingUTF16, true,
                  2011.0);

void BM_NodeName(benchmark::State& state) {
  BuildOneService();
  Host host({.version = static_cast<double>(state.range(0))});
  Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
  for (auto _ : state) benchmark::DoNotOptimize(host.GetProperty(root.object(), "Name"));
}
BENCHMARK(BM_NodeName)->Arg(2011)->Arg(2019)->ArgName("host");

}  // namespace

BENCHMARK_MAIN();
