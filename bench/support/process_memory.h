// The process's own memory counters, as Linux keeps them in /proc/self: the resident set now and
// its peak, which can be set back to the resident set now so that a peak belongs to one phase.
#ifndef KZR_BENCH_SUPPORT_PROCESS_MEMORY_H
#define KZR_BENCH_SUPPORT_PROCESS_MEMORY_H

#include <cstdint>

namespace kzr::bench {

// Bytes; 0 where the counter cannot be read.
uint64_t ResidentBytes();
uint64_t PeakResidentBytes();
// Sets the peak back to the resident set now; false where the system does not let it.
bool ResetPeakResidentBytes();

}  // namespace kzr::bench

#endif
