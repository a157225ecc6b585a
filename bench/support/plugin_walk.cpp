// The walk through the plug-in's members, as host code calls them.
#include "support/plugin_walk.h"

#include <benchmark/benchmark.h>

namespace kzr::bench {
namespace {

using host::Host;
using host::ObjectRef;

// Reads the node's members and walks below it; every result is released when read.
void WalkBelow(Host& host, const ObjectRef& node, WalkCount& count) {
  for (const char* property : {"Name", "IOClass", "Path"}) benchmark::DoNotOptimize(host.GetProperty(node, property));
  if (!host.CallMethod(node, "Properties").IsNil()) ++count.dictionaries;
  ++count.nodes;
  const host::Value children = host.CallMethod(node, "Children");
  if (children.IsNil()) return;
  for (const ObjectRef& child : host.ArrayElements(children.object())) WalkBelow(host, child, count);
}

}  // namespace

WalkCount WalkThroughPlugin(Host& host) {
  WalkCount count;
  const host::Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
  if (!root.IsNil()) WalkBelow(host, root.object(), count);
  return count;
}

}  // namespace kzr::bench
