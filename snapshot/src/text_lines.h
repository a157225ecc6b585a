// The lines of a text snapshot as people share them: a UTF-8 byte-order mark dropped, LF or
// CRLF line ends, and text saved from a web page ("&lt;class ...&gt;") unescaped. Lines are
// numbered from 1; the last one may lack its line end (a file cut off there).
#ifndef KZR_SNAPSHOT_TEXT_LINES_H
#define KZR_SNAPSHOT_TEXT_LINES_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kzr::snapshot {

struct TextLine {
  std::string_view text;  // without its line end
  size_t number = 0;
  bool ended = true;      // false for a last line that the file cuts off before its line end
};

class TextLines {
 public:
  // `bytes` must outlive the lines (escaped text is unescaped into a copy of its own, unless
  // `unescape` is false).
  explicit TextLines(std::string_view bytes, bool unescape = true);

  // The next line; false at the end of the file.
  bool Next(TextLine& line);
  // Steps back before the line that Next gave last, which Next then gives again (one step only).
  void Unread();
  // The number of the last line read (0 before the first).
  size_t LastNumber() const { return number_; }

 private:
  std::string unescaped_;
  std::string_view rest_;
  size_t number_ = 0;
  std::string_view restBeforeLast_;
};

// The first line that holds more than blanks, as the file holds it (not unescaped), with its
// number (0: none).
TextLine FirstNonBlankLine(std::string_view bytes);

}  // namespace kzr::snapshot

#endif
