// A second of disk activity for the monitor example's twin: the sample registry's counters stand
// still, so between two samples the twin adds to the counters of the first block-storage driver
// (in matching order) what a disk at work would have read and written in that second.
#ifndef KZR_TESTS_REFERENCE_DISK_ACTIVITY_H
#define KZR_TESTS_REFERENCE_DISK_ACTIVITY_H

#include <cstdint>

namespace kzr::reference_test {

// Adds the bytes to the driver's "Bytes (Read)" and "Bytes (Write)" counters, replacing its
// "Statistics" dictionary in the registry as the driver would publish a new one.
void AddDiskActivity(int64_t bytesRead, int64_t bytesWritten);

}  // namespace kzr::reference_test

#endif
