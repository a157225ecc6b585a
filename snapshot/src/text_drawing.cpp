// Checking the tree drawing of `ioreg` text as its lines come.
#include "text_drawing.h"

#include "snapshot_error.h"

#include <string>

namespace kzr::snapshot {

namespace {

// Checks the drawing with a stack, levels_, that holds one Level for each entry on the path from
// the top to the newest entry. Match stores the first character seen in a column with its line and
// holds later lines to it. Entry closes the levels that the new entry ends, then compares the
// drawing and pushes its own level; EntryLine needs such a level and so must follow an Entry. End
// reports what is still announced and clears the stack for the next tree.
[[noreturn]] void Broken(size_t line, const std::string& what) {
  throw SnapshotError("line " + std::to_string(line) + ": broken tree drawing: " + what);
}

}  // namespace

// "| | +-o x" gives 4: the "+" ends the run.
size_t DrawingLength(std::string_view line) {
  size_t length = 0;
  while (length + 1 < line.size() && (line[length] == '|' || line[length] == ' ') && line[length + 1] == ' ') length += 2;
  return length;
}

void TreeDrawing::Match(char& drawn, size_t& drawnLine, char seen, size_t line) {
  if (drawn == 0) {
    drawn = seen;
    drawnLine = line;
  } else if (drawn != seen) {
    Broken(line, std::string(seen == '|' ? "a \"|\"" : "a blank") + " where line " + std::to_string(drawnLine) + " has " +
                     (drawn == '|' ? "a \"|\"" : "a blank"));
  }
}

// Closes the levels from the deepest up to `depth`, where the entry of `line` stands.
void TreeDrawing::Close(size_t depth, size_t line) {
  while (levels_.size() > depth) {
    const Level& closing = levels_.back();
    // The level at the entry's own depth belongs to its sibling; deeper ones belong to entries
    // whose parents end here, so no sibling can follow them.
    const bool sibling = levels_.size() - 1 == depth;
    if (closing.childBar == '|' && !closing.hasChildren) {
      Broken(line, "line " + std::to_string(closing.childBarLine) + " draws children that never come");
    }
    if (closing.bar == '|' && !sibling) Broken(line, "line " + std::to_string(closing.barLine) + " draws a later sibling that never comes");
    // Depth 0 is exempt because top-level entries are drawn apart, with no bar to announce the
    // next.
    if (closing.bar == ' ' && sibling && depth > 0) {
      Broken(line, "line " + std::to_string(closing.barLine) + " draws no later sibling, but this entry is one");
    }
    levels_.pop_back();
  }
}

void TreeDrawing::Entry(size_t depth, std::string_view prefix, size_t line) {
  if (depth > levels_.size()) Broken(line, "the entry is more than one level below the entry above it");
  // Once closed down to depth, the stack's last level is the new entry's parent.
  Close(depth, line);
  if (depth > 0) {
    Level& parent = levels_[depth - 1];
    if (parent.childBar == ' ') Broken(line, "line " + std::to_string(parent.childBarLine) + " draws no children, but this entry is one");
    parent.hasChildren = true;
  }
  // Only the ancestors' columns stand before "+-o"; the entry's own bar stays undrawn until a
  // later line shows it.
  for (size_t i = 0; i < depth; ++i) Match(levels_[i].bar, levels_[i].barLine, prefix[2 * i], line);
  levels_.push_back(Level{});
}

void TreeDrawing::EntryLine(std::string_view prefix, size_t line) {
  const size_t depth = levels_.size() - 1;
  for (size_t i = 0; i <= depth; ++i) Match(levels_[i].bar, levels_[i].barLine, prefix[2 * i], line);
  // At depth 1, columns 0 and 2 hold the bars of levels 0 and 1, and column 4 tells whether the
  // entry has children.
  Match(levels_[depth].childBar, levels_[depth].childBarLine, prefix[2 * depth + 2], line);
}

size_t TreeDrawing::End() {
  size_t announcing = 0;
  for (const Level& level : levels_) {
    // Later assignments win, so the deepest level's announcement is returned, and on one level a
    // sibling goes before children.
    if (level.childBar == '|' && !level.hasChildren) announcing = level.childBarLine;
    if (level.bar == '|') announcing = level.barLine;
  }
  levels_.clear();
  return announcing;
}

}  // namespace kzr::snapshot
