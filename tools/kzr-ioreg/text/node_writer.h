// One registry node in text: a line per member, "Name  value", names in one column, DataCount
// last; then its properties as ioreg lists them ("{", `  "key" = value` sorted by key, "}").
// An entry that a search found: its Path on a line, with its properties below it where asked.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_NODE_WRITER_H
#define KZR_TOOLS_KZR_IOREG_TEXT_NODE_WRITER_H

#include <ostream>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

// "(nil)" alone for a nil node.
void WriteNodeText(RegistryReader& reader, const host::ObjectRef& node, std::ostream& out);

// The Path ("(nil)" for none); with `properties`, then its properties indented by two spaces
// and a blank line.
void WriteFoundEntryText(RegistryReader& reader, const host::ObjectRef& node, bool properties, std::ostream& out);

}  // namespace kzr::ioreg

#endif
