// Reading VmRSS and VmHWM of /proc/self/status, and resetting VmHWM through /proc/self/clear_refs.
#include "support/process_memory.h"

#include <fstream>
#include <string>

namespace kzr::bench {
namespace {

// The counter of /proc/self/status named `field` ("VmRSS:"), in bytes.
uint64_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, field.size(), field) == 0) return std::stoull(line.substr(field.size())) * 1024;
  }
  return 0;
}

}  // namespace

uint64_t ResidentBytes() { return StatusBytes("VmRSS:"); }

uint64_t PeakResidentBytes() { return StatusBytes("VmHWM:"); }

bool ResetPeakResidentBytes() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

}  // namespace kzr::bench
