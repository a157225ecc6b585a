// Registry nodes in JSON: a node is an object {"name", "class", "path", "busy", "retainCount",
// "childCount", "parentCount"} (a String member that host code receives as nil is null), with
// "properties" (its Properties in the value form of value_json_writer.h) where they are asked
// for, "dataCount" as well where the node is shown in full, and "children": [...] where a tree
// walk went below it; a nil node is null.
#ifndef KZR_TOOLS_KZR_IOREG_JSON_NODE_WRITER_H
#define KZR_TOOLS_KZR_IOREG_JSON_NODE_WRITER_H

#include "json/writer.h"
#include "reader/registry_reader.h"
#include "walk/tree_walk.h"

namespace kzr::ioreg {

// How much of a node is written: its members; its members and properties; its members,
// DataCount and properties.
enum class NodeDetail { kMembers, kProperties, kFull };

// Writes the node's members (and more, as `detail` says) into the object open in `json`.
void WriteNodeFields(RegistryReader& reader, const host::ObjectRef& node, NodeDetail detail, JsonWriter& json);
// Writes the node as a whole object (null for nil).
void WriteNode(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json,
               NodeDetail detail = NodeDetail::kMembers);

// A tree walk as one nested node object.
class JsonTreeSink : public TreeSink {
 public:
  JsonTreeSink(RegistryReader& reader, JsonWriter& json, NodeDetail detail = NodeDetail::kMembers)
      : reader_(reader), json_(json), detail_(detail) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override;
  void BeginChildren() override;
  void EndChildren() override;
  void Leave() override;

 protected:
  // Writes the members of a node (not nil) into its open object, as much as the sink's detail says.
  virtual void WriteMembers(const host::ObjectRef& node);
  RegistryReader& reader() const { return reader_; }
  JsonWriter& json() const { return json_; }

 private:
  RegistryReader& reader_;
  JsonWriter& json_;
  NodeDetail detail_;
  bool enteredNil_ = false;
};

}  // namespace kzr::ioreg

#endif
