// The registries the figures are measured on: generated ones of any size whose entries carry
// properties in a real registry's mix, and the largest real save in the shared folder.
#ifndef KZR_BENCH_SUPPORT_BENCH_REGISTRIES_H
#define KZR_BENCH_SUPPORT_BENCH_REGISTRIES_H

#include <snapshot/registry_model.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kzr::bench {

// About what a real registry's entries carry (`ioreg -l` of a laptop: seven an entry).
inline constexpr uint32_t kPropertiesPerEntry = 8;

// A registry of `entries` entries (the root included), fan-out 8, every entry but the root with
// kPropertiesPerEntry properties.
snapshot::RegistryModel GeneratedRegistry(uint32_t entries);

// Reads the largest explorer's save (".ioreg") of the shared folder's registry-dumps/ into
// `model` and returns its file name; nothing (and `model` empty) when there is none or it does
// not load.
std::optional<std::string> ReadLargestSave(snapshot::RegistryModel& model);

// How many entries a walk of `plane` from the root meets (an entry under two parents twice).
uint64_t EntriesWalked(const snapshot::RegistryModel& model, const std::string& plane);

}  // namespace kzr::bench

#endif
