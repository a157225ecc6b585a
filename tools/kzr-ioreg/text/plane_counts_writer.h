// The planes command's counts as text: a line a plane, its name in one column, then its entries.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_PLANE_COUNTS_WRITER_H
#define KZR_TOOLS_KZR_IOREG_TEXT_PLANE_COUNTS_WRITER_H

#include <ostream>
#include <vector>

#include "walk/snapshot_planes.h"

namespace kzr::ioreg {

void WritePlaneCounts(const std::vector<PlaneCount>& counts, std::ostream& out);

}  // namespace kzr::ioreg

#endif
