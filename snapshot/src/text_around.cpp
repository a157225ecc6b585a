// Leaving out the lines around what a snapshot file holds.
#include "text_around.h"

#include "text_lines.h"

#include <algorithm>

namespace kzr::snapshot {

namespace {

bool HoldsText(std::string_view line) { return line.find_first_not_of(" \t") != std::string_view::npos; }

// A blank line makes the search return npos; the clamp to the line's size then yields empty text
// instead of an out-of-range substr.
bool StartsAList(std::string_view line) {
  const std::string_view text = line.substr(std::min(line.size(), line.find_first_not_of(" \t")));
  return text.rfind("<?xml", 0) == 0 || text.rfind("<!DOCTYPE", 0) == 0 || text.rfind("<plist", 0) == 0;
}

// Adds the lines of `text` that hold more than blanks, the first of them numbered `first`.
void LeaveOutLinesOf(std::string_view text, size_t first, LinesLeftOut& leftOut) {
  TextLines lines(text, false);
  for (TextLine line; lines.Next(line);) {
    if (HoldsText(line.text)) leftOut.Add(first + line.number - 1);
  }
}

}  // namespace

void LinesLeftOut::Add(size_t line) {
  // Keeps the lowest number, whatever order the lines are added in.
  if (count_++ == 0 || line < first_) first_ = line;
}

std::optional<std::string> LinesLeftOut::Warning() const {
  if (count_ == 0) return std::nullopt;
  return "line " + std::to_string(first_) + ": " + std::to_string(count_) + (count_ == 1 ? " line" : " lines") + " around " + around_ + " " +
         (count_ == 1 ? "is" : "are") + " left out (a prompt, a heading, mail or upload text?)";
}

std::string_view XmlPropertyListWithin(std::string_view bytes, LinesLeftOut& leftOut) {
  TextLines lines(bytes, false);
  TextLine line;
  while (lines.Next(line) && !StartsAList(line.text)) {}
  // The loop ends both at a starting line and at the end of the text, so the line is tested again
  // to tell them apart.
  if (!StartsAList(line.text)) return bytes;
  // Offsets come from pointer differences, so the line's text must be a view into `bytes`.
  // Starting at "<" drops the indentation.
  const size_t start = static_cast<size_t>(line.text.data() - bytes.data()) + line.text.find('<');
  LeaveOutLinesOf(bytes.substr(0, line.text.data() - bytes.data()), 1, leftOut);
  const size_t close = bytes.find("</plist>", start);
  if (close == std::string_view::npos) return bytes.substr(start);
  const size_t end = close + 8;
  const size_t closingLine = line.number + static_cast<size_t>(std::count(bytes.begin() + start, bytes.begin() + end, '\n'));
  LeaveOutLinesOf(bytes.substr(end), closingLine, leftOut);
  return bytes.substr(start, end - start);
}

}  // namespace kzr::snapshot
