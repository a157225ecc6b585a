// Reading docs/reference.md line by line: owner sections, member headings, tables, and the text
// blocks after the output markers.
#include "reference/reference_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "support/text_lines.h"

namespace kzr::reference_test {
namespace {

const char* const kKinds[] = {"Method", "Property", "Shared method", "Shared property"};
constexpr std::string_view kOutputMarker = "<!-- output of example ";
constexpr std::string_view kOnSave = " on ";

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

bool IsKind(const std::string& text) { return std::find(std::begin(kKinds), std::end(kKinds), text) != std::end(kKinds); }

// The cells of a table row "| a | b |".
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string_view rest = std::string_view(row).substr(1);
  for (size_t bar; (bar = rest.find('|')) != std::string_view::npos; rest.remove_prefix(bar + 1)) {
    cells.push_back(Trimmed(rest.substr(0, bar)));
  }
  return cells;
}

// The owner a "## Module `X`" or "## Class `X`" heading opens; "" for any other "## " heading.
std::string OwnerOf(const std::string& heading) {
  for (const char* prefix : {"## Module ", "## Class "}) {
    if (StartsWith(heading, prefix)) return LeadingCodeSpan(std::string_view(heading).substr(std::strlen(prefix))).value_or("");
  }
  return "";
}

// A table of the text: the "## " heading it stands under, its header's cells and its rows' cells
// (the row of dashes under the header left out).
struct Table {
  std::string section;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
};

std::vector<Table> Tables(const std::string& text) {
  std::vector<Table> tables;
  std::string section;
  bool inTable = false;
  for (const std::string& line : Lines(text)) {
    if (StartsWith(line, "## ")) section = line;
    if (!StartsWith(line, "|")) {
      inTable = false;
      continue;
    }
    if (!inTable) {
      tables.push_back({section, Cells(line), {}});
      inTable = true;
    } else if (!StartsWith(line, "|---") && !StartsWith(line, "| ---")) {
      tables.back().rows.push_back(Cells(line));
    }
  }
  return tables;
}

}  // namespace

void PrintTo(const Member& member, std::ostream* out) { *out << Described(member); }

std::string Described(const Member& member) {
  std::string kind = member.kind;
  kind[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(kind[0])));
  return kind + " `" + member.declaration + "` of " + member.owner;
}

void PrintTo(const ShownRun& run, std::ostream* out) {
  *out << "the example " << run.example << " on " << (run.save.empty() ? "the bundled sample" : run.save);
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
  for (const std::string& line : Lines(text)) {
    if (StartsWith(line, "## ")) owner = OwnerOf(line);
    if (owner.empty() || !StartsWith(line, "### ")) continue;
    const std::string heading = line.substr(4);
    const std::optional<std::string> kind = LeadingKind(heading);
    const std::optional<std::string> declaration =
        kind ? LeadingCodeSpan(std::string_view(heading).substr(kind->size() + 1)) : std::nullopt;
    if (declaration) members.push_back({owner, *kind, *declaration});
  }
  for (const Table& table : Tables(text)) {
    const std::string tableOwner = OwnerOf(table.section);
    if (tableOwner.empty() || table.header.empty() || !IsKind(table.header[0])) continue;
    for (const auto& row : table.rows) {
      if (auto declaration = row.empty() ? std::nullopt : LeadingCodeSpan(row[0])) {
        members.push_back({tableOwner, table.header[0], *declaration});
      }
    }
  }
  return members;
}

std::vector<Member> GlanceMembers(const std::string& text) {
  std::vector<Member> members;
  for (const Table& table : Tables(text)) {
    if (table.section != "## Members at a glance" || table.header.empty() || table.header[0] != "Owner") continue;
    for (const auto& row : table.rows) {
      const auto owner = row.size() > 2 ? LeadingCodeSpan(row[0]) : std::nullopt;
      const auto declaration = row.size() > 2 ? LeadingCodeSpan(row[2]) : std::nullopt;
      if (owner && declaration) members.push_back({*owner, row[1], *declaration});
    }
  }
  return members;
}

ClassCounts ClassTable(const std::string& text) {
  ClassCounts counts;
  for (const Table& table : Tables(text)) {
    if (table.header.size() < 3 || table.header[0] != "macOS" || table.header[1] != "Save") continue;
    for (size_t column = 2; column < table.header.size(); ++column) {
      counts.classes.push_back(LeadingCodeSpan(table.header[column]).value_or(table.header[column]));
    }
    for (const auto& row : table.rows) {
      if (row.size() < 2) continue;
      counts.countsBySave[LeadingCodeSpan(row[1]).value_or("")] = std::vector<std::string>(row.begin() + 2, row.end());
    }
  }
  return counts;
}

std::map<ShownRun, std::string> ShownOutputs(const std::string& text) {
  std::map<ShownRun, std::string> outputs;
  std::optional<ShownRun> run;       // the run whose output block comes next
  std::optional<std::string> block;  // the output block being read
  for (const std::string& line : Lines(text)) {
    if (block) {
      if (line == "```") {
        outputs[*run] = *block;
        run.reset();
        block.reset();
      } else {
        *block += line + "\n";
      }
    } else if (StartsWith(line, kOutputMarker)) {
      const size_t end = line.find(" -->");
      const std::string marked =
          line.substr(kOutputMarker.size(), end == std::string::npos ? std::string::npos : end - kOutputMarker.size());
      const size_t on = marked.find(kOnSave);
      run = on == std::string::npos ? ShownRun{marked, ""} : ShownRun{marked.substr(0, on), marked.substr(on + kOnSave.size())};
    } else if (run && line == "```text") {
      block = std::string();
    }
  }
  return outputs;
}

bool ShowsOutput(const std::string& block, const std::string& output) {
  // The block's runs of lines between its "..." lines, each found in the output after the one
  // before it, a "..." leaving out at least one line; the first and the last run hold to the
  // output's first and last lines unless a "..." stands before or after them.
  const std::vector<std::string> shown = Lines(block);
  const std::vector<std::string> lines = Lines(output);
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& line : shown) {
    if (line == "...") {
      runs.emplace_back();
    } else {
      runs.back().push_back(line);
    }
  }
  const auto matchesAt = [&](const std::vector<std::string>& part, size_t at) {
    return at + part.size() <= lines.size() && std::equal(part.begin(), part.end(), lines.begin() + static_cast<long>(at));
  };
  if (runs.size() == 1) return shown == lines;
  if (!matchesAt(runs.front(), 0)) return false;
  size_t next = runs.front().size();
  for (size_t index = 1; index + 1 < runs.size(); ++index) {
    size_t at = next + 1;
    while (at <= lines.size() && !matchesAt(runs[index], at)) ++at;
    if (at > lines.size()) return false;
    next = at + runs[index].size();
  }
  const std::vector<std::string>& last = runs.back();
  return lines.size() >= next + 1 + last.size() && matchesAt(last, lines.size() - last.size());
}

}  // namespace kzr::reference_test
