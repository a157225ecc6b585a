// A tree walk drawn as ioreg draws it: one line per entry, "+-o Name@location  <class IOClass>" (the
// path component, walk/path_component.h), below guides of "| " (the ancestor has later siblings) and "  " (it was the last child). With the
// properties, as `ioreg -l` does: below each entry's line its Properties between "{" and "}",
// one `"key" = value` line each, sorted by key, then a line of guides alone; their guides go on
// with "| " where the entry's children follow.
#ifndef KZR_TOOLS_KZR_IOREG_TEXT_TREE_SINK_H
#define KZR_TOOLS_KZR_IOREG_TEXT_TREE_SINK_H

#include <optional>
#include <ostream>
#include <string>

#include "reader/registry_reader.h"
#include "walk/path_component.h"
#include "walk/tree_walk.h"

namespace kzr::ioreg {

// A String member as text prints it: "(nil)" for nil.
std::string TextOrNil(const std::optional<std::string>& text);

class TextTreeSink : public TreeSink {
 public:
  TextTreeSink(RegistryReader& reader, std::ostream& out, bool withProperties = false)
      : reader_(reader), out_(out), withProperties_(withProperties), components_(reader) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override;
  void BeginChildren() override;
  void EndChildren() override;
  void Leave() override {}

 private:
  void WriteProperties(const host::ObjectRef& node, const TreePlace& place);

  RegistryReader& reader_;
  std::ostream& out_;
  bool withProperties_;
  WalkComponents components_;
  std::string guides_;         // the guides of the children of the innermost open node
  bool lastEnteredWasLast_ = true;
};

}  // namespace kzr::ioreg

#endif
