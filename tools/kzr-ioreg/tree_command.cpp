// The tree command: the plane's root from the module, walked down to the depth asked, with each
// entry's properties when asked (-l).
#include "commands.h"
#include "json_node_writer.h"
#include "text_tree_sink.h"

namespace kzr::ioreg {

int RunTree(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  host::ObjectRef root = reader.PlaneRoot(options.plane);
  if (!root) {
    err << "kzr-ioreg: the plane " << options.plane << " has no root\n";
    return kExitNotFound;
  }
  if (options.json) {
    JsonWriter json(out);
    JsonTreeSink sink(reader, json, options.properties);
    WalkTree(reader, std::move(root), options.depth, sink);
  } else {
    TextTreeSink sink(reader, out, options.properties);
    WalkTree(reader, std::move(root), options.depth, sink);
  }
  return kExitSuccess;
}

}  // namespace kzr::ioreg
