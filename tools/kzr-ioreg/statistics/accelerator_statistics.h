// Every accelerator's performance statistics, as the gpu command and the page's GPU view read
// them: each IOAccelerator (MatchingServices order) whose Properties hold a
// "PerformanceStatistics" Dictionary, with its path and those statistics, the first whose
// statistics are what the module's PerformanceStatistics gives host code marked.
#ifndef KZR_TOOLS_KZR_IOREG_ACCELERATOR_STATISTICS_H
#define KZR_TOOLS_KZR_IOREG_ACCELERATOR_STATISTICS_H

#include <string>
#include <vector>

#include "json_writer.h"
#include "received_value.h"
#include "registry_reader.h"

namespace kzr::ioreg {

struct AcceleratorStatistics {
  std::string path;
  ReceivedValue statistics;
  bool hostCodeReceives = false;
};

std::vector<AcceleratorStatistics> ReadAcceleratorStatistics(RegistryReader& reader);

// [{"path", "hostCodeReceives", "statistics"}], the statistics in the JSON value form.
void WriteAcceleratorStatisticsJson(const std::vector<AcceleratorStatistics>& accelerators, JsonWriter& json);

}  // namespace kzr::ioreg

#endif
