// The gpu command: every accelerator with statistics (statistics/accelerator_statistics.h), as
// text (text/statistics_writer.h) or JSON (json/statistics_writer.h). None (no accelerator
// publishes them) is a line saying so on stderr, or [], and exit code 3.
#include "commands/commands.h"
#include "json/statistics_writer.h"
#include "statistics/accelerator_statistics.h"
#include "text/statistics_writer.h"

namespace kzr::ioreg {

int RunGpu(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const std::vector<AcceleratorStatistics> accelerators = ReadAcceleratorStatistics(reader);
  if (options.json) {
    JsonWriter json(out);
    WriteAcceleratorStatisticsJson(accelerators, json);
  } else if (accelerators.empty()) {
    err << "kzr-ioreg: no accelerator publishes PerformanceStatistics\n";
  } else {
    WriteAcceleratorStatisticsText(accelerators, out);
  }
  return accelerators.empty() ? kExitNotFound : kExitSuccess;
}

}  // namespace kzr::ioreg
