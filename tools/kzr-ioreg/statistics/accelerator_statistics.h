// Every accelerator's performance statistics, as the gpu command and the page's GPU view read
// them: each IOAccelerator (MatchingServices order) whose Properties hold a
// "PerformanceStatistics" Dictionary, with its path and those statistics, the first whose
// statistics are what the module's PerformanceStatistics gives host code marked.
#ifndef KZR_TOOLS_KZR_IOREG_STATISTICS_ACCELERATOR_STATISTICS_H
#define KZR_TOOLS_KZR_IOREG_STATISTICS_ACCELERATOR_STATISTICS_H

#include <string>
#include <vector>

#include "reader/received_value.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

struct AcceleratorStatistics {
  std::string path;
  ReceivedValue statistics;
  bool hostCodeReceives = false;
};

std::vector<AcceleratorStatistics> ReadAcceleratorStatistics(RegistryReader& reader);

}  // namespace kzr::ioreg

#endif
