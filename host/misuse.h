// The host's misuse reports: calls that named something other than what they take (a garbage
// or destroyed object, an array index outside the array, a null definition). Host strings keep
// their own reports (strings/host_string.h).
#ifndef KZR_HOST_MISUSE_H
#define KZR_HOST_MISUSE_H

#include <cstddef>
#include <string>
#include <vector>

namespace kzr::host {

// Records "<caller>: <address> <what>"; counted since the last clear, the first 1000 kept.
void ReportHostMisuse(const char* caller, const void* address, const char* what);
size_t HostMisuseCount();
std::vector<std::string> HostMisuseReports();
void ClearHostMisuseReports();

}  // namespace kzr::host

#endif
