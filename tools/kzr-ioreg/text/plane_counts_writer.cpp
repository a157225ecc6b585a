// Writing the planes' counts in two columns.
#include "text/plane_counts_writer.h"

#include <algorithm>
#include <string>

namespace kzr::ioreg {

void WritePlaneCounts(const std::vector<PlaneCount>& counts, std::ostream& out) {
  size_t width = 0;
  for (const PlaneCount& count : counts) width = std::max(width, count.plane.size());
  for (const PlaneCount& count : counts) out << count.plane << std::string(width + 2 - count.plane.size(), ' ') << count.entries << "\n";
}

}  // namespace kzr::ioreg
