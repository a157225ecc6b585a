// Writing the page's data: the planes that hold entries, each walked from its root.
#include "page_data_writer.h"

#include <IOKitStandIn.h>

#include "json_node_writer.h"
#include "tree_walk.h"

namespace kzr::ioreg {
namespace {

// Writes the plane as {"name", "root"} when its root has children there; nothing otherwise.
void WritePlane(RegistryReader& reader, const std::string& plane, JsonWriter& json) {
  host::ObjectRef root = reader.PlaneRoot(plane);
  if (!root || reader.Integer(root, "ChildCount") <= 0) return;
  json.BeginObject();
  json.Key("name");
  json.String(plane);
  json.Key("root");
  JsonTreeSink sink(reader, json);
  WalkTree(reader, std::move(root), std::nullopt, sink);
  json.EndObject();
}

}  // namespace

void WritePageData(RegistryReader& reader, const std::string& title, JsonWriter& json) {
  json.BeginObject();
  json.Key("title");
  json.String(title);
  json.Key("planes");
  json.BeginArray();
  for (const std::string& plane : iokit::PlaneNames()) WritePlane(reader, plane, json);
  json.EndArray();
  json.EndObject();
}

}  // namespace kzr::ioreg
