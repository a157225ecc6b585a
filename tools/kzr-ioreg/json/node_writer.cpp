// Writing registry nodes as JSON objects, one member of the node table after another.
#include "json/node_writer.h"

#include "json/value_json_writer.h"
#include "reader/node_members.h"

namespace kzr::ioreg {

// Writes registry nodes as JSON objects, singly through WriteNode or as a nested tree through
// JsonTreeSink, with the same member code for both. In a tree, Enter opens a node's object, its
// children go into an array inside it, and Leave closes it, so the calls must nest properly.
void WriteNodeFields(RegistryReader& reader, const host::ObjectRef& node, NodeDetail detail, JsonWriter& json) {
  for (const NodeMember& member : kNodeMembers) {
    json.Key(member.jsonKey);
    switch (member.kind) {
      case MemberKind::kText: json.Text(reader.Text(node, member.property)); break;
      case MemberKind::kInteger: json.Integer(reader.Integer(node, member.property)); break;
    }
  }
  if (detail == NodeDetail::kFull) {
    json.Key("dataCount");
    json.Integer(reader.Integer(node, "DataCount"));
  }
  // Properties go with every detail level but kMembers, while dataCount needs kFull.
  if (detail != NodeDetail::kMembers) {
    json.Key("properties");
    WriteValueJson(reader.Properties(node), json);
  }
}

void WriteNode(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json, NodeDetail detail) {
  if (!node) {
    json.Null();
    return;
  }
  json.BeginObject();
  WriteNodeFields(reader, node, detail, json);
  json.EndObject();
}

void JsonTreeSink::Enter(const host::ObjectRef& node, const TreePlace&) {
  // Remembered because a nil node is written as a plain null and opens no object for Leave to
  // close.
  enteredNil_ = !node;
  if (enteredNil_) {
    json_.Null();
    return;
  }
  json_.BeginObject();
  WriteMembers(node);
}

void JsonTreeSink::WriteMembers(const host::ObjectRef& node) { WriteNodeFields(reader_, node, detail_, json_); }

void JsonTreeSink::BeginChildren() {
  json_.Key("children");
  json_.BeginArray();
}

void JsonTreeSink::EndChildren() { json_.EndArray(); }

void JsonTreeSink::Leave() {
  if (enteredNil_) {
    // Cleared at once, so that the parent's own Leave, which comes later, still closes the
    // parent's object.
    enteredNil_ = false;
    return;
  }
  json_.EndObject();
}

}  // namespace kzr::ioreg
