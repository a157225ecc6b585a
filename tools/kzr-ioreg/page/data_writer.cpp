// Writing the page's data: the planes that hold entries, each walked from its root, the property
// lists their nodes refer to, then the drives' and the accelerator's statistics as the drives and
// gpu commands read them.
#include "page/data_writer.h"

#include <IOKitStandIn.h>

#include "json/node_writer.h"
#include "json/statistics_writer.h"
#include "json/value_json_writer.h"
#include "page/property_table.h"
#include "statistics/accelerator_statistics.h"
#include "statistics/drive_statistics.h"
#include "walk/path_component.h"
#include "walk/tree_walk.h"

namespace kzr::ioreg {
namespace {

// A plane's tree as `tree --json` writes it, each node with its DataCount, the number of its
// Properties in the page's table and, where it is more than the name, the component that `tree`
// shows for it ("PCI0@0").
class PageTreeSink : public JsonTreeSink {
 public:
  PageTreeSink(RegistryReader& reader, JsonWriter& json, PropertyTable& table)
      : JsonTreeSink(reader, json), table_(table), components_(reader) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override {
    depth_ = place.depth;
    JsonTreeSink::Enter(node, place);
  }

 protected:
  void WriteMembers(const host::ObjectRef& node) override {
    WriteNodeFields(reader(), node, NodeDetail::kMembers, json());
    json().Key("dataCount");
    json().Integer(reader().Integer(node, "DataCount"));
    json().Key("properties");
    json().Integer(table_.Add(reader().Properties(node)));
    const std::string component = components_.Of(node, depth_);
    if (component != reader().Text(node, "Name").value_or("(nil)")) {
      json().Key("component");
      json().String(component);
    }
  }

 private:
  PropertyTable& table_;
  WalkComponents components_;
  uint32_t depth_ = 0;  // of the node entered last
};

// Writes the plane as {"name", "root"} when its root has children there; nothing otherwise.
void WritePlane(RegistryReader& reader, const std::string& plane, PropertyTable& table, JsonWriter& json) {
  host::ObjectRef root = reader.PlaneRoot(plane);
  if (!root || reader.Integer(root, "ChildCount") <= 0) return;
  json.BeginObject();
  json.Key("name");
  json.String(plane);
  json.Key("root");
  PageTreeSink sink(reader, json, table);
  WalkTree(reader, std::move(root), std::nullopt, sink);
  json.EndObject();
}

// Writes the drivers' counters as {"counters": [key text, ...], "drives": [...]}.
void WriteDrives(RegistryReader& reader, JsonWriter& json) {
  const DriveReport report = ReadDriveStatistics(reader);
  json.BeginObject();
  json.Key("counters");
  json.BeginArray();
  for (const std::string& key : report.counterKeys) json.String(key);
  json.EndArray();
  json.Key("drives");
  WriteDrivesJson(report, json);
  json.EndObject();
}

}  // namespace

void WritePageData(RegistryReader& reader, const std::string& title, JsonWriter& json) {
  PropertyTable table;
  json.BeginObject();
  json.Key("title");
  json.String(title);
  json.Key("planes");
  json.BeginArray();
  for (const std::string& plane : iokit::PlaneNames()) WritePlane(reader, plane, table, json);
  json.EndArray();
  json.Key("properties");
  table.Write(json);
  json.Key("drives");
  WriteDrives(reader, json);
  json.Key("gpu");
  WriteAcceleratorStatisticsJson(ReadAcceleratorStatistics(reader), json);
  json.EndObject();
}

}  // namespace kzr::ioreg
