// A tree walk printed as ioreg's text: "+-o " and the entry line below the guides of its
// ancestors ("| " where the ancestor has a later sibling, "  " where not), and where properties
// are shown, below it "{", one `"key" = value` line each in the snapshot's order, "}" and a line
// of guides alone, drawn with the entry's own pair and "| " where its children follow. Every
// line is clipped at the width as ioreg clips it: its first width - 1 columns and "$". A value
// that a text dump shows in a form of its own (clipped, edited by hand, unreadable, not in UTF-8)
// is given back as it shows it. An entry that a text dump shows at several places is printed at
// each as the dump showed it there (its line and properties); one whose line the dump ends
// inside is that line alone, one among whose other lines it ends has them up to that point.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_TEXT_SINK_H
#define KZR_TOOLS_KZR_IOREG_IOREG_TEXT_SINK_H

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ioreg/model_cursor.h"
#include "ioreg/view.h"
#include "walk/tree_walk.h"

namespace kzr::ioreg {

// Writes `line` and its line end to `out`, clipped at `width` columns (none: 0), each of its own
// lines apart. A column is a UTF-8 character.
void WriteClippedLine(std::ostream& out, std::string_view line, uint32_t width);

class IoregTextSink : public TreeSink {
 public:
  // `cursor` follows the walk from the model's entry of its start; `indent` is the drawing left
  // of the start (with -t, the levels of the entries above it).
  IoregTextSink(const IoregView& view, ModelCursor cursor, std::ostream& out, uint32_t width, std::string indent = "")
      : view_(view), cursor_(std::move(cursor)), out_(out), width_(width), guides_(std::move(indent)) {}

  void Enter(const host::ObjectRef& node, const TreePlace& place) override;
  void BeginChildren() override;
  void EndChildren() override;
  void Leave() override {}

 private:
  // `end`: where the dump ends among the entry's lines there, if it does.
  void WriteProperties(CFDictionaryRef properties, const std::vector<std::pair<std::string, std::string>>& shownValues,
                       const std::string& prefix, const snapshot::DumpEnd* end);

  const IoregView& view_;
  ModelCursor cursor_;
  std::ostream& out_;
  uint32_t width_;
  std::string guides_;  // the guides of the children of the innermost open node
  bool lastEnteredWasLast_ = true;
};

}  // namespace kzr::ioreg

#endif
