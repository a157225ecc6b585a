// The list of entry groups and the resolver over the active host's entries.
#include "entries/entry_tables.h"

#include "entries/entry_books.h"
#include "strings/host_string.h"

namespace kzr::host {
namespace {

// Gathers the entry points of the separate groups into the host state's table by name, then
// answers lookups from it. InstallEntries must have filled the active state before
// ResolveHostEntry can find a name. Entries the configuration lacks are left out at that point, so
// a lookup treats them like unknown names.
struct EntryGroup {
  const EntryPoint* entries;
  const size_t* count;
};

const EntryGroup kEntryGroups[] = {
    {kVersionEntryPoints, &kVersionEntryPointCount},
    {kRegistrationEntryPoints, &kRegistrationEntryPointCount},
    {kObjectEntryPoints, &kObjectEntryPointCount},
    {kPropertyEntryPoints, &kPropertyEntryPointCount},
    {kExceptionEntryPoints, &kExceptionEntryPointCount},
    {kArrayEntryPoints, &kArrayEntryPointCount},
    {kFolderItemEntryPoints, &kFolderItemEntryPointCount},
    {kStringEntryPoints, &kStringEntryPointCount},
    {kMethodEntryPoints, &kMethodEntryPointCount},
    {kVariantEntryPoints, &kVariantEntryPointCount},
    {kMemoryBlockEntryPoints, &kMemoryBlockEntryPointCount},
};

bool IsLacking(const HostState& state, const std::string& name) {
  if (name == "REALGetRBVersion" && !state.config.version) return true;
  return state.config.missingEntries.count(name) != 0;
}

}  // namespace

void InstallEntries(HostState& state) {
  for (const EntryGroup& group : kEntryGroups) {
    for (size_t i = 0; i < *group.count; ++i) {
      const EntryPoint& entry = group.entries[i];
      // Should two groups share a name, the later one in the list replaces the earlier.
      if (!IsLacking(state, entry.name)) state.entries[entry.name] = entry.function;
    }
  }
}

extern "C" void* ResolveHostEntry(const char* name) {
  // Counted before the checks below, so lookups that fail, even with no active host, still show in
  // the books.
  CountEntryLookup(name);
  HostState* state = ActiveHostState();
  // The null name must be caught here, before the search needs its text.
  if (state == nullptr || name == nullptr || state->config.resolverAnswersNull) return nullptr;
  auto found = state->entries.find(name);
  return found != state->entries.end() ? found->second : nullptr;
}

}  // namespace kzr::host
