// Synthetic registries of any size and shape, for tests and benchmarks: fill the model in
// memory (and install it, or write it with snapshot_writer.h) without any file.
#ifndef KZR_SNAPSHOT_SYNTHETIC_REGISTRY_H
#define KZR_SNAPSHOT_SYNTHETIC_REGISTRY_H

#include <snapshot/registry_model.h>

#include <cstdint>

namespace kzr::snapshot {

// The IOService tree is filled breadth first: each entry gets `fanOut` children in turn. With a
// `depth` limit no entry lies deeper than `depth` below the root; once every entry above that
// has its children, the rest go round-robin to the entries one level above the limit. With
// `wideChildren`, one entry under the root ("WideHub") has that many leaf children first.
// With `properties`, every entry but the root carries that many properties besides its own.
struct RegistryShape {
  uint32_t entries = 1000;      // all entries, the root included (at least 1)
  uint32_t fanOut = 8;          // at least 1
  uint32_t depth = 0;           // 0: no limit
  uint32_t wideChildren = 0;
  uint32_t properties = 0;
};

// Entries have IDs 0x100000000 + index, names "<Kind>-<index>", the location of their place
// among their siblings (hex) and class chains ending in "IOService", "IORegistryEntry",
// "OSObject": "SyntheticBus" for entries with children, "SyntheticDevice" for leaves, and
// every 16th leaf a "SyntheticBlockStorageDriver" (an "IOBlockStorageDriver" with "Statistics").
// The added properties come in the mix of a real registry (`ioreg -l` of a laptop has about
// seven an entry): a third texts, a third numbers, then data, booleans, small dictionaries and
// arrays, each text under 100 characters, under keys that differ within an entry.
RegistryModel MakeSyntheticRegistry(const RegistryShape& shape);

}  // namespace kzr::snapshot

#endif
