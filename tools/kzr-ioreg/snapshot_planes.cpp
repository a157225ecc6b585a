// Listing the snapshot's planes through the module's roots, and counting each plane's entries.
#include "snapshot_planes.h"

#include <IOKitStandIn.h>

#include <algorithm>
#include <utility>

#include "json_writer.h"
#include "path_component.h"

namespace kzr::ioreg {
namespace {

// The entries below `node` (borrowed) that are reached through their first parent: an entry
// under several parents lies below the first of them, which its Path goes through, so the others
// do not count it again.
size_t EntriesBelow(RegistryReader& reader, const host::ObjectRef& node, const std::string& path) {
  size_t count = 0;
  NodeCursor children(reader.host(), reader.Children(node));
  while (!children.Done()) {
    const host::ObjectRef child = children.Next();
    if (!child) continue;
    const std::string childPath = reader.Text(child, "Path").value_or("");
    // The root's first child (the platform) has the plane's path itself.
    const bool belowFirstParent = reader.Integer(child, "ParentCount") <= 1 || childPath == path ||
                                  IsChildPath(path, childPath, reader.Text(child, "Name").value_or(""));
    if (belowFirstParent) count += 1 + EntriesBelow(reader, child, childPath);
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
    counts.emplace_back(plane, 1 + EntriesBelow(reader, reader.PlaneRoot(plane), plane + ":/"));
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
