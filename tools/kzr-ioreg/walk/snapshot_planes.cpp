// Listing the snapshot's planes through the module's roots, and counting each plane's entries.
#include "walk/snapshot_planes.h"

#include <IOKitStandIn.h>

#include <algorithm>
#include <cmath>

#include "loading/plane_name_check.h"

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

bool CheckPlane(RegistryReader& reader, const std::string& plane, std::ostream& err, const std::string& snapshot) {
  const std::vector<std::string> planes = SnapshotPlanes(reader);
  for (const std::string& known : planes) {
    if (known == plane) return true;
  }
  err << "kzr-ioreg: " << NoPlaneLine(plane, " in " + snapshot, planes) << "\n";
  return false;
}

size_t PlaneEntries(RegistryReader& reader, const std::string& plane) {
  return static_cast<size_t>(std::llround(1 + EntriesBelow(reader, reader.PlaneRoot(plane), 1)));
}

std::vector<PlaneCount> CountPlanes(RegistryReader& reader) {
  std::vector<PlaneCount> counts;
  for (const std::string& plane : SnapshotPlanes(reader)) counts.push_back({plane, PlaneEntries(reader, plane)});
  return counts;
}

}  // namespace kzr::ioreg
