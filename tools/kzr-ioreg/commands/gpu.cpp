// The gpu command: every accelerator with statistics (statistics/accelerator_statistics.h), each its path
// then its counters, one `"key" = value` line each sorted by key; the one whose statistics the
// module's PerformanceStatistics gives host code is marked. JSON: the array of
// WriteAcceleratorStatisticsJson. None (no accelerator publishes them) is a line saying so on
// stderr, or [], and exit code 3.
#include "commands/commands.h"
#include "json/statistics_writer.h"
#include "statistics/accelerator_statistics.h"
#include "text/value_text_writer.h"

namespace kzr::ioreg {

int RunGpu(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<AcceleratorStatistics> accelerators = ReadAcceleratorStatistics(reader);
  if (options.json) {
    JsonWriter json(out);
    WriteAcceleratorStatisticsJson(accelerators, json);
  } else if (accelerators.empty()) {
    err << "kzr-ioreg: no accelerator publishes PerformanceStatistics\n";
  } else {
    for (size_t i = 0; i < accelerators.size(); ++i) {
      out << (i ? "\n" : "") << accelerators[i].path;
      out << (accelerators[i].hostCodeReceives ? "  (PerformanceStatistics gives host code these)" : "") << "\n";
      WritePropertyLines(accelerators[i].statistics, "  ", out);
    }
  }
  return accelerators.empty() ? kExitNotFound : kExitSuccess;
}

}  // namespace kzr::ioreg
