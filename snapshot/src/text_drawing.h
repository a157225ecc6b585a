// The tree drawing of `ioreg` text. Before an entry's "+-o" stands one column pair per level
// above it: "| " where the entry on that level has a later sibling, "  " where it has none. The
// entry's own lines ("{", its properties, "}") add its own pair and "| " where it has children.
// The drawing is checked line by line; what it still announces at the end of a tree (a later
// sibling, children) shows a tree that was cut off.
#ifndef KZR_SNAPSHOT_TEXT_DRAWING_H
#define KZR_SNAPSHOT_TEXT_DRAWING_H

#include <cstddef>
#include <string_view>
#include <vector>

namespace kzr::snapshot {

// The length of the drawing at the start of `line`: its run of "| " and "  " pairs.
size_t DrawingLength(std::string_view line);

class TreeDrawing {
 public:
  // An entry line at `depth` whose drawing is `prefix` (2 * depth characters). Top-level
  // entries (depth 0, the `-r` form) are drawn apart from each other. Raises SnapshotError
  // "line N: broken tree drawing: ...".
  void Entry(size_t depth, std::string_view prefix, size_t line);
  // A line of the deepest entry's own ("{", "}" or a property), drawn with `prefix`
  // (2 * (depth + 2) characters).
  void EntryLine(std::string_view prefix, size_t line);
  // Whether the drawing so far shows a later sibling of the entry open at `depth` (the entry
  // line at that depth last), or children of it.
  bool DrawsLaterSibling(size_t depth) const { return depth < levels_.size() && levels_[depth].bar == '|'; }
  bool DrawsChildren(size_t depth) const { return depth < levels_.size() && levels_[depth].childBar == '|'; }
  // Ends the tree: the line whose drawing announced entries that never came, or 0.
  size_t End();

 private:
  struct Level {
    char bar = 0;       // '|' or ' ' once drawn
    char childBar = 0;  // in the entry's own lines
    bool hasChildren = false;
    size_t barLine = 0;
    size_t childBarLine = 0;
  };

  static void Match(char& drawn, size_t& drawnLine, char seen, size_t line);
  void Close(size_t depth, size_t line);

  std::vector<Level> levels_;
};

}  // namespace kzr::snapshot

#endif
