// One walk through the plug-in of the generated 10,000-entry registry, or (with --xml-route) one
// round of the ioreg -a XML route over the same registry, for callgrind: run with
// --collect-atstart=no --toggle-collect=*WalkOnceForInstructionCounts* (or
// *XmlRouteOnceForInstructionCounts*) so that only that round is counted, not building the
// registry, loading the plug-in or the round before it, which leaves what is made once (the
// host's answers to the plug-in's first lookups) made, as in the benchmarks' repeated rounds.
// The walk runs on the lean books, as the browser's does.
#include <snapshot/registry_installer.h>

#include <IOKitStandIn.h>

#include <cstdio>
#include <cstring>

#include "api/host.h"
#include "support/bench_registries.h"
#include "support/free_at_once.h"
#include "support/plugin_walk.h"
#include "support/xml_route.h"

namespace {

constexpr uint32_t kEntries = 10000;

[[gnu::noinline]] kzr::bench::WalkCount WalkOnceForInstructionCounts(kzr::host::Host& host) {
  return kzr::bench::WalkThroughPlugin(host);
}

[[gnu::noinline]] size_t XmlRouteOnceForInstructionCounts(const kzr::bench::XmlRoute& route) {
  return route.SerialiseAndParse();
}

int CountWalk(kzr::snapshot::RegistryModel& model) {
  kzr::snapshot::InstallRegistry(model);
  kzr::host::Host host({.version = 2019.1, .siblings = kzr::host::SiblingClasses::kAll, .books = kzr::host::Bookkeeping::kLean});
  kzr::bench::WalkThroughPlugin(host);
  const kzr::bench::WalkCount walked = WalkOnceForInstructionCounts(host);
  std::printf("walked %llu nodes, %llu with properties\n", static_cast<unsigned long long>(walked.nodes),
              static_cast<unsigned long long>(walked.dictionaries));
  kzr::iokit::ResetRegistry();
  return walked.nodes == kEntries ? 0 : 1;
}

int CountXmlRoute(const kzr::snapshot::RegistryModel& model) {
  const kzr::bench::XmlRoute route(model, "IOService");
  route.SerialiseAndParse();
  const size_t bytes = XmlRouteOnceForInstructionCounts(route);
  const uint64_t entries = kzr::bench::EntriesWalked(model, "IOService");
  std::printf("XML of %llu entries, %zu bytes\n", static_cast<unsigned long long>(entries), bytes);
  return bytes > 0 && entries == kEntries ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  kzr::bench::FreeAtOnceAsTheRealPlatformDoes();
  kzr::snapshot::RegistryModel model = kzr::bench::GeneratedRegistry(kEntries);
  const bool xmlRoute = argc > 1 && std::strcmp(argv[1], "--xml-route") == 0;
  return xmlRoute ? CountXmlRoute(model) : CountWalk(model);
}
