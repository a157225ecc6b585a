// The planes command's counts as JSON: {"IOService": 312, ...}, in the registry's order of planes.
#ifndef KZR_TOOLS_KZR_IOREG_JSON_PLANE_COUNTS_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_PLANE_COUNTS_WRITER_H

#include <vector>

#include "json/writer.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {

void WritePlaneCountsJson(const std::vector<PlaneCount>& counts, JsonWriter& json);

}  // namespace kzr::ioreg

#endif
