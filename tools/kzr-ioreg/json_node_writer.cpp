// Writing registry nodes as JSON objects, one member of the node table after another.
#include "json_node_writer.h"

#include "node_members.h"

namespace kzr::ioreg {

void WriteNodeMembers(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json) {
  for (const NodeMember& member : kNodeMembers) {
    json.Key(member.jsonKey);
    switch (member.kind) {
      case MemberKind::kText: json.Text(reader.Text(node, member.property)); break;
      case MemberKind::kInteger: json.Integer(reader.Integer(node, member.property)); break;
    }
  }
}

void WriteNode(RegistryReader& reader, const host::ObjectRef& node, JsonWriter& json) {
  if (!node) {
    json.Null();
    return;
  }
  json.BeginObject();
  WriteNodeMembers(reader, node, json);
  json.EndObject();
}

void JsonTreeSink::Enter(const host::ObjectRef& node, const TreePlace&) {
  enteredNil_ = !node;
  if (enteredNil_) {
    json_.Null();
    return;
  }
  json_.BeginObject();
  WriteNodeMembers(reader_, node, json_);
}

void JsonTreeSink::BeginChildren() {
  json_.Key("children");
  json_.BeginArray();
}

void JsonTreeSink::EndChildren() { json_.EndArray(); }

void JsonTreeSink::Leave() {
  if (enteredNil_) {
    enteredNil_ = false;
    return;
  }
  json_.EndObject();
}

}  // namespace kzr::ioreg
