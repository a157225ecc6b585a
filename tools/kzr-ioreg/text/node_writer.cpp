// Writing a node's members as aligned lines, in the order of the node table, then its DataCount
// and its properties.
#include "text/node_writer.h"

#include <iomanip>

#include "reader/node_members.h"
#include "text/tree_sink.h"
#include "text/value_text_writer.h"

namespace kzr::ioreg {

void WriteNodeText(RegistryReader& reader, const host::ObjectRef& node, std::ostream& out) {
  if (!node) {
    out << "(nil)\n";
    return;
  }
  for (const NodeMember& member : kNodeMembers) {
    out << std::left << std::setw(13) << member.property;
    switch (member.kind) {
      case MemberKind::kText: out << TextOrNil(reader.Text(node, member.property)); break;
      case MemberKind::kInteger: out << reader.Integer(node, member.property); break;
    }
    out << "\n";
  }
  out << std::left << std::setw(13) << "DataCount" << reader.Integer(node, "DataCount") << "\n";
  WritePropertyBlock(reader.Properties(node), "", out);
}

void WriteFoundEntryText(RegistryReader& reader, const host::ObjectRef& node, bool properties, std::ostream& out) {
  out << TextOrNil(reader.Text(node, "Path")) << "\n";
  if (!properties) return;
  WritePropertyBlock(reader.Properties(node), "  ", out);
  out << "\n";
}

}  // namespace kzr::ioreg
