// Writing the load warnings, whole or a line each.
#include "text/load_warnings.h"

#include <filesystem>

namespace kzr::ioreg {
namespace {

constexpr const char* kPrefix = "kzr-ioreg: warning: ";
constexpr const char* kEllipsis = "\xE2\x80\xA6";

bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The byte where column `column` starts (the size where the line has no more columns).
size_t ByteOfColumn(const std::string& line, size_t column) {
  size_t seen = 0;
  for (size_t at = 0; at < line.size(); ++at) {
    if (!StartsCharacter(line[at])) continue;
    if (seen++ == column) return at;
  }
  return line.size();
}

// The file as the short form names it: its name without the folders.
std::string ShortName(const std::string& file) {
  const std::string name = std::filesystem::path(file).filename().string();
  return name.empty() ? file : name;
}

}  // namespace

std::string CutToColumns(const std::string& line, size_t columns) {
  if (ByteOfColumn(line, columns) == line.size()) return line;
  size_t end = ByteOfColumn(line, columns - 1);
  // A cut within a word goes back to the space before it, unless that would lose much.
  const size_t space = line.rfind(' ', end);
  if (line[end] != ' ' && space != std::string::npos && space >= ByteOfColumn(line, columns * 3 / 4)) end = space;
  while (end > 0 && line[end - 1] == ' ') --end;
  return line.substr(0, end) + kEllipsis;
}

void WriteLoadWarnings(const std::vector<LoadWarning>& warnings, bool whole, std::ostream& err) {
  bool cut = false;
  for (const LoadWarning& warning : warnings) {
    if (whole) {
      err << kPrefix << warning.Whole() << "\n";
      continue;
    }
    const std::string line = kPrefix + LoadWarning{warning.file.empty() ? "" : ShortName(warning.file), warning.text}.Whole();
    const std::string shown = CutToColumns(line, kWarningColumns);
    cut = cut || shown != line;
    err << shown << "\n";
  }
  if (cut) err << "kzr-ioreg: --verbose shows the warnings whole, -q none\n";
}

}  // namespace kzr::ioreg
