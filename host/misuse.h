// The host's misuse reports: calls that named something other than what they take (a garbage
// or destroyed object, an array index outside the array, a null definition, a nil where the entry
// takes none). Host strings keep
// their own reports (strings/host_string.h).
#ifndef KZR_HOST_MISUSE_H
#define KZR_HOST_MISUSE_H

#include <cstddef>
#include <string>
#include <vector>

namespace kzr::host {

// Records "<caller>: <address> <what>"; counted since the last clear, the first 1000 kept.
void ReportHostMisuse(const char* caller, const void* address, const char* what);
// Reports a nil given to `caller`, which takes none where it expects `what` ("a host string"):
// "<caller>: (nil) is nil where it takes a host string". True when `given` is nil.
bool RefusedNil(const void* given, const char* caller, const char* what);
size_t HostMisuseCount();
std::vector<std::string> HostMisuseReports();
void ClearHostMisuseReports();

}  // namespace kzr::host

#endif
