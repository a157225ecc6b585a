// Drawing the tree line by line as the walk goes.
#include "text_tree_sink.h"

namespace kzr::ioreg {

// Draws a walk as one line per node, with Name and IOClass, behind guides that grow and shrink by
// two characters; BeginChildren relies on the flag from the latest Enter, and EndChildren must
// match it.
std::string TextOrNil(const std::optional<std::string>& text) { return text ? *text : "(nil)"; }

void TextTreeSink::Enter(const host::ObjectRef& node, const TreePlace& place) {
  lastEnteredWasLast_ = place.last;
  out_ << guides_ << "+-o ";
  if (!node) {
    out_ << "(nil)\n";
    return;
  }
  out_ << TextOrNil(reader_.Text(node, "Name")) << "  <class " << TextOrNil(reader_.Text(node, "IOClass")) << ">\n";
}

void TextTreeSink::BeginChildren() { guides_ += lastEnteredWasLast_ ? "  " : "| "; }

void TextTreeSink::EndChildren() { guides_.resize(guides_.size() - 2); }

}  // namespace kzr::ioreg
