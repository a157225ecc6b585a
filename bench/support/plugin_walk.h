// The walk a host program makes through the plug-in: from the IOService root down through
// Children, reading every node's Name, IOClass, Path and Properties and letting each go.
#ifndef KZR_BENCH_SUPPORT_PLUGIN_WALK_H
#define KZR_BENCH_SUPPORT_PLUGIN_WALK_H

#include <cstdint>

#include "api/host.h"

namespace kzr::bench {

struct WalkCount {
  uint64_t nodes = 0;         // nodes met, the root included
  uint64_t dictionaries = 0;  // non-nil Properties among them
};

// Walks the IOService plane of the active host's registry through `host`.
WalkCount WalkThroughPlugin(host::Host& host);

}  // namespace kzr::bench

#endif
