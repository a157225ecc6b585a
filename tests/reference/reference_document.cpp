// Reading docs/reference.md line by line: owner sections, member headings and table rows, and
// the text blocks after the output markers.
#include "reference/reference_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace kzr::reference_test {
namespace {

const char* const kKinds[] = {"Method", "Property", "Shared method", "Shared property"};
constexpr std::string_view kOutputMarker = "<!-- output of example ";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

// The text between the first pair of backquotes of `text`, which must begin with one.
std::optional<std::string> LeadingCodeSpan(std::string_view text) {
  if (!StartsWith(text, "`")) return std::nullopt;
  const size_t end = text.find('`', 1);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(text.substr(1, end - 1));
}

// The kind `text` begins with, followed by a blank (the longest kind that fits); none otherwise.
std::optional<std::string> LeadingKind(std::string_view text) {
  std::optional<std::string> found;
  for (const char* kind : kKinds) {
    const std::string prefix = std::string(kind) + " ";
    if (StartsWith(text, prefix) && (!found || found->size() < prefix.size() - 1)) found = kind;
  }
  return found;
}

// The cells of a table row "| a | b |".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string_view rest = std::string_view(row).substr(1);
  for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) {
    cells.push_back(Trimmed(rest.substr(0, bar)));
  }
  return cells;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The owner a "## Module `X`" or "## Class `X`" heading opens; "" for any other "## " heading.
std::string OwnerOf(const std::string& heading) {
  for (const char* prefix : {"## Module ", "## Class "}) {
    if (StartsWith(heading, prefix)) return LeadingCodeSpan(std::string_view(heading).substr(std::strlen(prefix))).value_or("");
  }
  return "";
}

}  // namespace

void PrintTo(const Member& member, std::ostream* out) { *out << Described(member); }

std::string Described(const Member& member) {
  std::string kind = member.kind;
  kind[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(kind[0])));
  return kind + " `" + member.declaration + "` of " + member.owner;
}

std::string ReferenceText() {
  const std::string path = std::string(KZR_SOURCE_DIR) + "/docs/reference.md";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Member> DeclaredMembers(const std::string& text) {
  std::vector<Member> members;
  std::string owner;
  std::optional<std::string> tableKind;  // the kind of the table being read, if it declares members
  for (const std::string& line : Lines(text)) {
    if (StartsWith(line, "## ")) owner = OwnerOf(line);
    if (!StartsWith(line, "|")) tableKind.reset();
    if (owner.empty()) continue;
    if (StartsWith(line, "### ")) {
      const std::string heading = line.substr(4);
      const std::optional<std::string> kind = LeadingKind(heading);
      const std::optional<std::string> declaration =
          kind ? LeadingCodeSpan(std::string_view(heading).substr(kind->size() + 1)) : std::nullopt;
      if (declaration) members.push_back({owner, *kind, *declaration});
    } else if (StartsWith(line, "|")) {
      const std::vector<std::string> cells = Cells(line);
      if (cells.empty()) continue;
      if (!tableKind.has_value()) {
        // The header row: a table declares members when its first header cell is a kind.
        const auto kind = std::find(std::begin(kKinds), std::end(kKinds), cells[0]);
        tableKind = kind != std::end(kKinds) ? std::string(*kind) : std::string();
      } else if (!tableKind->empty()) {
        if (auto declaration = LeadingCodeSpan(cells[0])) members.push_back({owner, *tableKind, *declaration});
      }
    }
  }
  return members;
}

std::map<std::string, std::string> ShownOutputs(const std::string& text) {
  std::map<std::string, std::string> outputs;
  std::optional<std::string> example;  // the example whose output block comes next
  std::optional<std::string> block;    // the output block being read
  for (const std::string& line : Lines(text)) {
    if (block) {
      if (line == "```") {
        outputs[*example] = *block;
        example.reset();
        block.reset();
      } else {
        *block += line + "\n";
      }
    } else if (StartsWith(line, kOutputMarker)) {
      const size_t end = line.find(" -->");
      example = line.substr(kOutputMarker.size(), end == std::string::npos ? std::string::npos : end - kOutputMarker.size());
    } else if (example && line == "```text") {
      block = std::string();
    }
  }
  return outputs;
}

}  // namespace kzr::reference_test
