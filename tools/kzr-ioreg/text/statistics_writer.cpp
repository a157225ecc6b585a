// Writing the drives' table and the accelerators' statistics.
#include "text/statistics_writer.h"

#include <algorithm>
#include <string>

#include "text/value_text_writer.h"

namespace kzr::ioreg {
namespace {

using Row = std::vector<std::string>;

// The headings of the first and last columns; the counters' keys stand between them.
constexpr const char* kBsdNameHeading = "BSD Name";
constexpr const char* kPathHeading = "Path";

// The cells of each line: the heading first, then one row per driver.
std::vector<Row> TableOf(const DriveReport& report) {
  std::vector<Row> rows{{kBsdNameHeading}};
  // Cells are matched to headings by position alone, so each drive's counters must come one for
  // each of counterKeys, in the same order.
  rows[0].insert(rows[0].end(), report.counterKeys.begin(), report.counterKeys.end());
  rows[0].push_back(kPathHeading);
  for (const DriveStatistics& drive : report.drives) {
    Row row{drive.bsdName.value_or("")};
    // A nil counter still takes its cell, left blank, since ScalarText would write "nil" and a
    // missing cell would shift the later ones.
    for (const ReceivedValue& counter : drive.counters) row.push_back(counter.kind == ReceivedValue::Kind::kNil ? "" : ScalarText(counter));
    row.push_back(drive.path.value_or(""));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// Columns two spaces apart, the counters right-aligned; the last column unpadded.
void WriteDrivesTable(const DriveReport& report, std::ostream& out) {
  const std::vector<Row> rows = TableOf(report);
  // The heading row is there even without drives, so rows[0] exists.
  std::vector<size_t> widths(rows[0].size());
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i + 1 < row.size(); ++i) {
      // No cell is longer than its column's width, so the subtraction cannot wrap: "disk0" under
      // "BSD Name" gets 8 - 5 = 3 spaces, then the two between columns.
      const std::string padding(widths[i] - row[i].size(), ' ');
      line += (i == 0 ? row[i] + padding : padding + row[i]) + "  ";
    }
    out << line << row.back() << "\n";
  }
}

void WriteAcceleratorStatisticsText(const std::vector<AcceleratorStatistics>& accelerators, std::ostream& out) {
  for (size_t i = 0; i < accelerators.size(); ++i) {
    out << (i ? "\n" : "") << accelerators[i].path;
    out << (accelerators[i].hostCodeReceives ? "  (PerformanceStatistics gives host code these)" : "") << "\n";
    WritePropertyLines(accelerators[i].statistics, "  ", out);
  }
}

}  // namespace kzr::ioreg
