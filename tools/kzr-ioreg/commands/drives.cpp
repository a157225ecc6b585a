// The drives command: every block-storage driver's statistics as DarwinDriveStatisticsKZR hands
// them out (statistics/drive_statistics.h), as a table (text/statistics_writer.h) or a JSON array
// (json/statistics_writer.h); no driver is exit code 3.
#include "commands/commands.h"
#include "json/statistics_writer.h"
#include "statistics/drive_statistics.h"
#include "text/statistics_writer.h"

namespace kzr::ioreg {

int RunDrives(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const DriveReport report = ReadDriveStatistics(reader);
  if (options.json) {
    JsonWriter json(out);
    WriteDrivesJson(report, json);
  } else if (!report.drives.empty()) {
    WriteDrivesTable(report, out);
  }
  if (!report.drives.empty()) return kExitSuccess;
  if (!options.json) err << "kzr-ioreg: NextDrive gave no block-storage driver\n";
  return kExitNotFound;
}

}  // namespace kzr::ioreg
