// The planes command: each plane of the snapshot with the number of entries that it holds
// (walk/snapshot_planes.h), as text (text/plane_counts_writer.h) or JSON
// (json/plane_counts_writer.h).
#include "commands/commands.h"
#include "json/plane_counts_writer.h"
#include "text/plane_counts_writer.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {

int RunPlanes(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream&) {
  const std::vector<PlaneCount> counts = CountPlanes(reader);
  if (options.json) {
    JsonWriter json(out);
    WritePlaneCountsJson(counts, json);
  } else {
    WritePlaneCounts(counts, out);
  }
  return kExitSuccess;
}

}  // namespace kzr::ioreg
