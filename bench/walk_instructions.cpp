// One walk through the plug-in of the generated 10,000-entry registry, for callgrind: run with
// --collect-atstart=no --toggle-collect=*WalkOnceForInstructionCounts* so that only the walk is
// counted, not building the registry, loading the plug-in or the walk before it, which leaves
// what is made once (the host's answers to the plug-in's first lookups) made, as in the
// benchmark's repeated walks.
#include <snapshot/registry_installer.h>

#include <IOKitStandIn.h>

#include <cstdio>

#include "api/host.h"
#include "support/bench_registries.h"
#include "support/free_at_once.h"
#include "support/plugin_walk.h"

namespace {

[[gnu::noinline]] kzr::bench::WalkCount WalkOnceForInstructionCounts(kzr::host::Host& host) {
  return kzr::bench::WalkThroughPlugin(host);
}

}  // namespace

int main() {
  kzr::bench::FreeAtOnceAsTheRealPlatformDoes();
  kzr::snapshot::RegistryModel model = kzr::bench::GeneratedRegistry(10000);
  kzr::snapshot::InstallRegistry(model);
  kzr::host::Host host({.version = 2019.1, .siblings = kzr::host::SiblingClasses::kAll, .books = kzr::host::Bookkeeping::kLean});
  kzr::bench::WalkThroughPlugin(host);
  const kzr::bench::WalkCount walked = WalkOnceForInstructionCounts(host);
  std::printf("walked %llu nodes, %llu with properties\n", static_cast<unsigned long long>(walked.nodes),
              static_cast<unsigned long long>(walked.dictionaries));
  kzr::iokit::ResetRegistry();
  return walked.nodes == 10000 ? 0 : 1;
}
