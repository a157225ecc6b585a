// The statistics that the drives and gpu commands and the page read (statistics/), in JSON, each
// value in the JSON value form (value_json_writer.h).
#ifndef KZR_TOOLS_KZR_IOREG_JSON_STATISTICS_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_STATISTICS_WRITER_H

#include <vector>

#include "json/writer.h"
#include "statistics/accelerator_statistics.h"
#include "statistics/drive_statistics.h"

namespace kzr::ioreg {

// The drivers as a JSON array of {"path", "bsdName", "statistics": {key text: value}}, only the
// counters the driver publishes.
void WriteDrivesJson(const DriveReport& report, JsonWriter& json);

// [{"path", "hostCodeReceives", "statistics"}].
void WriteAcceleratorStatisticsJson(const std::vector<AcceleratorStatistics>& accelerators, JsonWriter& json);

}  // namespace kzr::ioreg

#endif
