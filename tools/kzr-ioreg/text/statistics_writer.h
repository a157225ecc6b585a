// The statistics that the drives and gpu commands read (statistics/), as text: the drives as a
// table, a row per driver (its BSD name, its twelve counters under their key texts, blank where
// the driver publishes none, and its path), in aligned columns, the counters right-aligned; each
// accelerator its path, marked where the module's PerformanceStatistics gives host code its
// statistics, then a `"key" = value` line a counter, sorted by key, a blank line between two.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_STATISTICS_WRITER_H
#define KZR_TOOLS_KZR_IOREG_TEXT_STATISTICS_WRITER_H

#include <ostream>
#include <vector>

#include "statistics/accelerator_statistics.h"
#include "statistics/drive_statistics.h"

namespace kzr::ioreg {

// The heading line and a row per driver.
void WriteDrivesTable(const DriveReport& report, std::ostream& out);

void WriteAcceleratorStatisticsText(const std::vector<AcceleratorStatistics>& accelerators, std::ostream& out);

}  // namespace kzr::ioreg

#endif
