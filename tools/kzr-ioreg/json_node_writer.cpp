// Writing registry nodes as JSON objects, one member of the node table after another.
#include "json_node_writer.h"

#include "node_members.h"
#include "value_json_writer.h"

namespace kzr::ioreg {

// Turns registry nodes into JSON objects whose common members, with their names, order and types,
// come from the kNodeMembers table. The whole-node functions and the tree sink share
// WriteNodeMembers, so both show a node alike. The sink spreads one object over several calls:
// Enter opens it, BeginChildren and EndChildren bracket the nested nodes, and Leave closes it, so
// the walk must pair these calls.
void WriteNodeMembers(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json) {
  for (const NodeMember& member : kNodeMembers) {
    json.Key(member.jsonKey);
    switch (member.kind) {
      case MemberKind::kText: json.Text(reader.Text(node, member.property)); break;
      case MemberKind::kInteger: json.Integer(reader.Integer(node, member.property)); break;
    }
  }
}

namespace {

void WriteProperties(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json) {
  json.Key("properties");
  WriteValueJson(reader.Properties(node), json);
}

// Writes the node's object, with its DataCount and Properties when `inFull`; null for nil.
void WriteNodeObject(RegistryReader& reader, const host::ObjectRef& node, bool inFull, JsonWriter& json) {
  if (!node) {
    json.Null();
    return;
  }
  json.BeginObject();
  WriteNodeMembers(reader, node, json);
  if (inFull) {
    json.Key("dataCount");
    json.Integer(reader.Integer(node, "DataCount"));
    WriteProperties(reader, node, json);
  }
  json.EndObject();
}

}  // namespace

void WriteNode(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json) {
  WriteNodeObject(reader, node, false, json);
}

void WriteNodeInFull(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json) {
  WriteNodeObject(reader, node, true, json);
}

void JsonTreeSink::Enter(const host::ObjectRef& node, const TreePlace&) {
  // A nil node is complete once null is written, and the flag tells the Leave that follows that no
  // object is open. A single flag is enough only while nothing is entered below a nil node.
  enteredNil_ = !node;
  if (enteredNil_) {
    json_.Null();
    return;
  }
  json_.BeginObject();
  WriteMembers(node);
}

void JsonTreeSink::WriteMembers(const host::ObjectRef& node) {
  WriteNodeMembers(reader_, node, json_);
  if (withProperties_) WriteProperties(reader_, node, json_);
}

void JsonTreeSink::BeginChildren() {
  json_.Key("children");
  json_.BeginArray();
}

void JsonTreeSink::EndChildren() { json_.EndArray(); }

void JsonTreeSink::Leave() {
  if (enteredNil_) {
    // Cleared because the next Leave may be the parent's, which does have an object to close.
    enteredNil_ = false;
    return;
  }
  json_.EndObject();
}

}  // namespace kzr::ioreg
