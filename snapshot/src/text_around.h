// Text that a person or a tool put around what a snapshot file holds (a prompt and its command,
// a heading, mail or upload boundaries): its lines left out, told in one warning, and where in a
// file an XML property list stands among such lines.
#ifndef KZR_SNAPSHOT_TEXT_AROUND_H
#define KZR_SNAPSHOT_TEXT_AROUND_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kzr::snapshot {

// The lines left out around what a file holds (blank lines are not counted).
class LinesLeftOut {
 public:
  // `around`: what they stand around ("the tree", "the property list").
  explicit LinesLeftOut(std::string around) : around_(std::move(around)) {}

  void Add(size_t line);
  // "line F: N lines around the tree are left out (...)", F the first of them; none where no
  // line is.
  std::optional<std::string> Warning() const;

 private:
  std::string around_;
  size_t count_ = 0;
  size_t first_ = 0;
};

// The XML property list within `bytes`: from the line that starts with its "<?xml",
// "<!DOCTYPE" or "<plist" to its "</plist>"; the lines around it that hold more than blanks go
// to `leftOut`. Where no line starts one, all of `bytes`; where it has no "</plist>", all from
// its first line on (which the property list reader then refuses as it refuses any).
std::string_view XmlPropertyListWithin(std::string_view bytes, LinesLeftOut& leftOut);

}  // namespace kzr::snapshot

#endif
