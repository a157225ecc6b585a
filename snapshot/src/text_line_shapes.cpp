// Telling the shapes of the lines of `ioreg` text.
#include "text_line_shapes.h"

namespace kzr::snapshot {

namespace {

constexpr std::string_view kEntryMarker = "+-o ";

// The drawing of an entry's own lines ("{", "}") is at least one pair; its properties stand one
// pair further in.
constexpr size_t kOwnLineDrawing = 2;
constexpr size_t kPropertyDrawing = 4;

}  // namespace

// For "IOService:" `end` is 9, the colon's place, and the name is the 9 characters before it. A
// lone ":" has no name and is refused, as is any name with a character other than ASCII letters,
// digits and "_".
std::optional<std::string> PlaneOfLine(std::string_view line) {
  const size_t end = line.find_last_not_of(" \t");
  if (end == std::string_view::npos || end == 0 || line[end] != ':') return std::nullopt;
  const std::string_view name = line.substr(0, end);
  for (char c : name) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return std::nullopt;
  }
  return std::string(name);
}

// A lone "|" counts as blank too: it is a drawing pair without its trailing space.
bool IsBlank(std::string_view content) {
  const size_t end = content.find_last_not_of(" \t");
  return end == std::string_view::npos || (end == 0 && content[0] == '|');
}

// For text of blanks only, npos + 1 wraps to 0, which gives an empty view.
std::string_view WithoutTrailingBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(" \t") + 1); }

bool IsClippedDrawing(std::string_view content) {
  if (content.empty() || content.back() != '$') return false;
  const std::string_view shown = content.substr(0, content.size() - 1);
  // Accepts "$", "|$", "+$", "+-$" and "+-o$", where the clip fell before any of the entry's name.
  return shown.empty() || shown == "|" || kEntryMarker.substr(0, 3).substr(0, shown.size()) == shown;
}

// With `ended` false a mere beginning of the marker, such as "+-", is enough; otherwise all four
// characters are needed.
bool IsEntryLine(std::string_view content, bool ended) {
  if (content.substr(0, kEntryMarker.size()) == kEntryMarker) return true;
  return !ended && !content.empty() && content.size() < kEntryMarker.size() && kEntryMarker.substr(0, content.size()) == content;
}

bool HasTreeShape(std::string_view prefix, std::string_view content, bool ended) {
  if (IsEntryLine(content, ended) || IsClippedDrawing(content)) return true;
  const std::string_view trimmed = WithoutTrailingBlanks(content);
  // Braces may carry trailing blanks and need one drawn pair, while a property, told by its
  // opening quote, needs two.
  if (trimmed == "{" || trimmed == "}") return prefix.size() >= kOwnLineDrawing;
  return !content.empty() && content[0] == '"' && prefix.size() >= kPropertyDrawing;
}

}  // namespace kzr::snapshot
