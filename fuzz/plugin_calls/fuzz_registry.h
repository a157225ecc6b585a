// The registry that plugin_calls_fuzz walks, built once with the I/O Kit control API: the small
// registry of the node and module tests (three planes, a display with two parents), widened
// where the plug-in has limits and choices: more children than Child reaches, names that are
// empty, non-ASCII or longer than an io_name_t, a plane whose name is not ASCII, property lists
// of every property-list type with URLs, a wrapped type and data too large for a MemoryBlock,
// two block-storage drivers and an accelerator with statistics.
#ifndef KZR_FUZZ_PLUGIN_CALLS_FUZZ_REGISTRY_H
#define KZR_FUZZ_PLUGIN_CALLS_FUZZ_REGISTRY_H

namespace kzr::fuzz {

// Empties the registry and builds the one described above. The registry holds the only retain
// of every property value.
void BuildFuzzRegistry();

}  // namespace kzr::fuzz

#endif
