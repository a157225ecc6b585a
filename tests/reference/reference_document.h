// docs/reference.md as its tests read it: the members it declares and the output it shows after
// each example.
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
// An example's output is the first ```text block after the line "<!-- output of example NAME -->".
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

// The text of docs/reference.md in this source tree; the test fails when it cannot be read.
std::string ReferenceText();
// The members the text declares, in the order it declares them (a member declared twice twice).
std::vector<Member> DeclaredMembers(const std::string& text);
// Each example's shown output by name.
std::map<std::string, std::string> ShownOutputs(const std::string& text);

}  // namespace kzr::reference_test

#endif
