// Every entry point of the host, one table per group (each group in a file of its own beside
// its entries), and the resolver that plug-ins are handed.
#ifndef KZR_HOST_ENTRIES_ENTRY_TABLES_H
#define KZR_HOST_ENTRIES_ENTRY_TABLES_H

#include <cstddef>

#include "entry.h"
#include "host_state.h"

namespace kzr::host {

#define KZR_HOST_ENTRY_GROUP(group)          \
  extern const EntryPoint k##group##EntryPoints[]; \
  extern const size_t k##group##EntryPointCount;

KZR_HOST_ENTRY_GROUP(Version)
KZR_HOST_ENTRY_GROUP(Registration)
KZR_HOST_ENTRY_GROUP(Object)
KZR_HOST_ENTRY_GROUP(Property)
KZR_HOST_ENTRY_GROUP(Exception)
KZR_HOST_ENTRY_GROUP(Array)
KZR_HOST_ENTRY_GROUP(FolderItem)
KZR_HOST_ENTRY_GROUP(Method)
KZR_HOST_ENTRY_GROUP(Variant)
KZR_HOST_ENTRY_GROUP(MemoryBlock)
#undef KZR_HOST_ENTRY_GROUP

// Fills `state.entries` with every entry of every group except those the configuration lacks
// ("REALGetRBVersion" is lacking too when no version is configured).
void InstallEntries(HostState& state);

// The resolver: counts the lookup and gives the active host's entry of that name, or null.
extern "C" void* ResolveHostEntry(const char* name);

}  // namespace kzr::host

#endif
