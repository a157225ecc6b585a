// docs/reference.md as its tests read it: the members it declares, the table of members at a
// glance, the table of classes in the shipped saves and the output it shows after each example.
//
// A member is declared in the section of its owner, a heading "## Module `NAME`" or
// "## Class `NAME`" (the section ends at the next "## " heading), in one of two ways:
//   ### Method `Child(index as integer) as IORegistryNodeKZR`
//   ### Property `Name as String`
// or as a row of a table whose first header cell is "Method" or "Property" (the kind), the
// declaration in backquotes as the row's first cell:
//   | Method | Key text |
//   |---|---|
//   | `kIOBlockStorageDriverStatisticsKey as CFStringKZR` | "Statistics" |
// The kinds of shared members are "Shared method" and "Shared property".
//
// The members at a glance are the rows of the table under "## Members at a glance" whose first
// header cell is "Owner": owner and declaration in backquotes, the kind in the second cell:
//   | `IORegistryKZR` | Method | `ServiceRoot as IORegistryNodeKZR` | ... |
//
// The classes table is the table whose first header cell is "macOS" and whose second is "Save":
// each further header cell a class in backquotes, each row a save's file name in backquotes in
// its second cell (a cell without backquotes is the bundled sample) and, under each class, the
// number of services `MatchingServices` gives.
//
// An example's output is the first ```text block after the line "<!-- output of example NAME -->"
// (over the bundled sample) or "<!-- output of example NAME on FILE -->" (over the shipped save
// FILE). A line "..." in a block stands for one or more lines of the output left out there.
#ifndef KZR_TESTS_REFERENCE_REFERENCE_DOCUMENT_H
#define KZR_TESTS_REFERENCE_REFERENCE_DOCUMENT_H

#include <compare>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace kzr::reference_test {

struct Member {
  std::string owner;  // "IORegistryKZR", "IORegistryNodeKZR", ...
  std::string kind;   // "Method", "Property", "Shared method", "Shared property"
  std::string declaration;
  auto operator<=>(const Member&) const = default;
};
void PrintTo(const Member& member, std::ostream* out);
// "method `Close` of DarwinDriveStatisticsKZR"
std::string Described(const Member& member);

// Which output of which example: `save` is the file name of a shipped save, "" for the sample.
struct ShownRun {
  std::string example;
  std::string save;
  auto operator<=>(const ShownRun&) const = default;
};
void PrintTo(const ShownRun& run, std::ostream* out);


// The classes table: for each save, the number of services of each class.
struct ClassCounts {
  std::vector<std::string> classes;                               // in the header's order
  std::map<std::string, std::vector<std::string>> countsBySave;  // by file name ("" the sample)
};

// The text of docs/reference.md in this source tree; the test fails when it cannot be read.
std::string ReferenceText();
// The members the text declares, in the order it declares them (a member declared twice twice).
std::vector<Member> DeclaredMembers(const std::string& text);
// The rows of the members at a glance, in their order.
std::vector<Member> GlanceMembers(const std::string& text);
// The classes table.
ClassCounts ClassTable(const std::string& text);
// Each example's shown output: the block's lines, each ending in a newline.
std::map<ShownRun, std::string> ShownOutputs(const std::string& text);
// Whether `output` is what `block` shows: the same lines, but where the block has a line "...",
// which stands for one or more lines of the output.
bool ShowsOutput(const std::string& block, const std::string& output);

}  // namespace kzr::reference_test

#endif
