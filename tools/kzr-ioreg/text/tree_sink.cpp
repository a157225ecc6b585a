// Drawing the tree line by line as the walk goes.
#include "text/tree_sink.h"

#include "text/value_text_writer.h"

namespace kzr::ioreg {

// Draws each node behind guides_, which BeginChildren lengthens by two characters and EndChildren
// shortens by two, so the calls must pair. BeginChildren reads the flag that Enter set last, so it
// has to follow the parent's Enter directly.
std::string TextOrNil(const std::optional<std::string>& text) { return text ? *text : "(nil)"; }

void TextTreeSink::Enter(const host::ObjectRef& node, const TreePlace& place) {
  lastEnteredWasLast_ = place.last;
  out_ << guides_ << "+-o ";
  const std::string component = components_.Of(node, place.depth);
  if (!node) {
    out_ << "(nil)\n";
    return;
  }
  out_ << component << "  <class " << TextOrNil(reader_.Text(node, "IOClass")) << ">\n";
  if (withProperties_) WriteProperties(node, place);
}

void TextTreeSink::WriteProperties(const host::ObjectRef& node, const TreePlace& place) {
  // At the depth limit no children are drawn, so a positive ChildCount must not leave a guide
  // leading nowhere.
  const bool childrenFollow = !place.atDepthLimit && reader_.Integer(node, "ChildCount") > 0;
  const std::string prefix = guides_ + (place.last ? "  " : "| ") + (childrenFollow ? "| " : "  ");
  WritePropertyBlock(reader_.Properties(node), prefix, out_);
  out_ << prefix << "\n";
}

void TextTreeSink::BeginChildren() { guides_ += lastEnteredWasLast_ ? "  " : "| "; }

void TextTreeSink::EndChildren() { guides_.resize(guides_.size() - 2); }

}  // namespace kzr::ioreg
