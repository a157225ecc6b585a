// The planes command: each plane of the snapshot with the number of entries that it holds
// (walk/snapshot_planes.h), names in one column; JSON: an object of the counts.
#include <algorithm>
#include <utility>

#include "commands/commands.h"
#include "json/writer.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {

int RunPlanes(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream&) {
  const bool json = options.json;
  std::vector<std::pair<std::string, size_t>> counts;
  size_t width = 0;
  for (const std::string& plane : SnapshotPlanes(reader)) {
    counts.emplace_back(plane, PlaneEntries(reader, plane));
    width = std::max(width, plane.size());
  }
  JsonWriter writer(out);
  if (json) writer.BeginObject();
  for (const auto& [plane, entries] : counts) {
    if (json) {
      writer.Key(plane);
      writer.Integer(static_cast<int64_t>(entries));
    } else {
      out << plane << std::string(width + 2 - plane.size(), ' ') << entries << "\n";
    }
  }
  if (json) writer.EndObject();
  return 0;
}

}  // namespace kzr::ioreg
