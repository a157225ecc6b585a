// Listing the snapshot's planes through the module's roots, and counting each plane's entries.
#include "snapshot_planes.h"

#include <IOKitStandIn.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "json_writer.h"

namespace kzr::ioreg {
namespace {

// The entries below `node` (borrowed), each reached through one of its ParentCount parents adding
// `weight` / ParentCount (and passing that weight on to what lies below it): an entry under several
// parents is met below each, and its shares add up to one, without telling its parents apart
// (which their members alone cannot always do). `weight` is the node's own share.
double EntriesBelow(RegistryReader& reader, const host::ObjectRef& node, double weight) {
  double count = 0;
  NodeCursor children(reader.host(), reader.Children(node));
  while (!children.Done()) {
    const host::ObjectRef child = children.Next();
    if (!child) continue;
    const double share = weight / std::max<int32_t>(1, reader.Integer(child, "ParentCount"));
    count += share + EntriesBelow(reader, child, share);
  }
  return count;
}

}  // namespace

std::vector<std::string> SnapshotPlanes(RegistryReader& reader) {
  std::vector<std::string> planes;
  for (const std::string& plane : iokit::PlaneNames()) {
    const host::ObjectRef root = reader.PlaneRoot(plane);
    if (root && reader.Integer(root, "ChildCount") > 0) planes.push_back(plane);
  }
  return planes;
}

std::string PlaneList(const std::vector<std::string>& planes) {
  std::string list;
  for (const std::string& plane : planes) list += (list.empty() ? "" : ", ") + plane;
  return list.empty() ? "none" : list;
}

bool CheckPlane(RegistryReader& reader, const std::string& plane, std::ostream& err) {
  const std::vector<std::string> planes = SnapshotPlanes(reader);
  for (const std::string& known : planes) {
    if (known == plane) return true;
  }
  err << "kzr-ioreg: no plane \"" << plane << "\" in the snapshot; its planes: " << PlaneList(planes) << "\n";
  return false;
}

int RunPlanes(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream&) {
  const bool json = options.json;
  std::vector<std::pair<std::string, size_t>> counts;
  size_t width = 0;
  for (const std::string& plane : SnapshotPlanes(reader)) {
    counts.emplace_back(plane, static_cast<size_t>(std::llround(1 + EntriesBelow(reader, reader.PlaneRoot(plane), 1))));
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
