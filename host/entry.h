// A host entry point as the resolver hands it out, and the call counter every entry bumps.
#ifndef KZR_HOST_ENTRY_H
#define KZR_HOST_ENTRY_H

#include <cstddef>

namespace kzr::host {

struct EntryPoint {
  const char* name;  // the name the plug-in gives the resolver
  void* function;
};

// Counts one call of the named entry point; tests read the counts per configuration.
void CountCall(const char* entryName);

}  // namespace kzr::host

#endif
