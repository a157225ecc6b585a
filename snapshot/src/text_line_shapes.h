// The shapes of the lines of `ioreg` text, told before a line is read: an entry line, "{", "}",
// a property line, what ioreg's width left of one, a blank line of drawing, and the "PLANE:" line
// that a person puts before a tree. A line of none of these shapes can be no line of a tree: it
// is text that a person or a tool put around it (a prompt, a heading, mail or upload boundaries).
#ifndef KZR_SNAPSHOT_TEXT_LINE_SHAPES_H
#define KZR_SNAPSHOT_TEXT_LINE_SHAPES_H

#include <optional>
#include <string>
#include <string_view>

namespace kzr::snapshot {

// A line that names the plane of the tree after it: "IODeviceTree:".
std::optional<std::string> PlaneOfLine(std::string_view line);

// Whether the line after its drawing holds nothing but blanks (or the "|" of a drawing).
bool IsBlank(std::string_view content);

std::string_view WithoutTrailingBlanks(std::string_view text);

// What is left of a line clipped inside its drawing: "$", "|$", "+$", "+-$", "+-o$".
bool IsClippedDrawing(std::string_view content);

// Whether `content` (the line after its drawing `prefix`) is an entry line, or the start of one
// where the file ends inside it (`ended` false): "+-o ...", "+-", "+".
bool IsEntryLine(std::string_view content, bool ended);

// Whether the line has the shape of a line of some tree: an entry line, "{" or "}" standing where
// an entry's own lines stand, a property line (a quote first) standing where properties stand, or
// a line clipped inside its drawing.
bool HasTreeShape(std::string_view prefix, std::string_view content, bool ended);

}  // namespace kzr::snapshot

#endif
