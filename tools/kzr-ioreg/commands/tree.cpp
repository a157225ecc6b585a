// The tree command: the plane's root from the module, walked down to the depth asked, with each
// entry's properties when asked (-l).
#include "commands/commands.h"
#include "json/node_writer.h"
#include "text/tree_sink.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {

host::ObjectRef RootOfPlane(RegistryReader& reader, const std::string& plane, std::ostream& err) {
  host::ObjectRef root = reader.PlaneRoot(plane);
  if (!root) err << "kzr-ioreg: the plane " << plane << " has no root\n";
  return root;
}

int RunTree(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  if (!CheckPlane(reader, options.plane, err)) return kExitBadInput;
  host::ObjectRef root = RootOfPlane(reader, options.plane, err);
  if (!root) return kExitNotFound;
  if (options.json) {
    JsonWriter json(out);
    JsonTreeSink sink(reader, json, options.properties ? NodeDetail::kProperties : NodeDetail::kMembers);
    WalkTree(reader, std::move(root), options.depth, sink);
  } else {
    TextTreeSink sink(reader, out, options.properties);
    WalkTree(reader, std::move(root), options.depth, sink);
  }
  return kExitSuccess;
}

}  // namespace kzr::ioreg
