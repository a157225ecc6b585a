// The drives command: one row per block-storage driver, its BSD name, its twelve counters (blank
// where the driver publishes none) and its path, in aligned columns headed by the key texts; or a
// JSON array of {"path", "bsdName", "statistics": {key text: value}}, with only the published
// counters.
#include <algorithm>
#include <iomanip>

#include "commands/commands.h"
#include "json/statistics_writer.h"
#include "statistics/drive_statistics.h"
#include "text/value_text_writer.h"

namespace kzr::ioreg {
namespace {

using Row = std::vector<std::string>;

constexpr const char* kBsdNameHeading = "BSD Name";
constexpr const char* kPathHeading = "Path";

// The cells of each line: the heading first, then one row per driver.
std::vector<Row> TableOf(const DriveReport& report) {
  std::vector<Row> rows{{kBsdNameHeading}};
  rows[0].insert(rows[0].end(), report.counterKeys.begin(), report.counterKeys.end());
  rows[0].push_back(kPathHeading);
  for (const DriveStatistics& drive : report.drives) {
    Row row{drive.bsdName.value_or("")};
    for (const ReceivedValue& counter : drive.counters) row.push_back(counter.kind == ReceivedValue::Kind::kNil ? "" : ScalarText(counter));
    row.push_back(drive.path.value_or(""));
    rows.push_back(std::move(row));
  }
  return rows;
}

// Columns two spaces apart, the counters right-aligned; the last column unpadded.
void WriteTable(const std::vector<Row>& rows, std::ostream& out) {
  std::vector<size_t> widths(rows[0].size());
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      const std::string padding(widths[i] - row[i].size(), ' ');
      line += (i == 0 ? row[i] + padding : padding + row[i]) + "  ";
    }
    out << line << row.back() << "\n";
  }
}

}  // namespace

int RunDrives(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  const DriveReport report = ReadDriveStatistics(reader);
  if (options.json) {
    JsonWriter json(out);
    WriteDrivesJson(report, json);
  } else if (!report.drives.empty()) {
    WriteTable(TableOf(report), out);
  }
  if (!report.drives.empty()) return kExitSuccess;
  if (!options.json) err << "kzr-ioreg: NextDrive gave no block-storage driver\n";
  return kExitNotFound;
}

}  // namespace kzr::ioreg
