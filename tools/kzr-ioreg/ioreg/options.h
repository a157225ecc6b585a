// The options of the ioreg command, read as ioreg reads its own: single letters that may be
// grouped ("-lw0"), a value in the same word or the next ("-w80", "-w 80"), no operands.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_OPTIONS_H
#define KZR_TOOLS_KZR_IOREG_IOREG_OPTIONS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kzr::ioreg {

struct IoregOptions {
  std::string plane = "IOService";  // -p
  bool allProperties = false;       // -l: the properties of every entry shown
  std::optional<uint32_t> width;    // -w; none: the terminal's width on a terminal, else whole lines
  uint32_t depth = 0;               // -d, counted from 1 (the root alone); 0: no limit
  // -n, -c, -k: what an entry must match (all that are given) to show its properties and, with
  // -r, to root a subtree.
  std::optional<std::string> name, className, key;
  bool subtrees = false;     // -r
  bool treeLocation = false; // -t: with -r, the entries above each subtree
  bool inheritance = false;  // -i
  bool hex = false;          // -x
  bool archive = false;      // -a
  bool bold = false;         // -b
  bool help = false;         // -h, --help

  bool HasCriteria() const { return name || className || key; }
  bool operator==(const IoregOptions&) const = default;
};

struct ParsedIoregOptions {
  std::optional<IoregOptions> options;
  std::string error;  // one line, when the options do not parse
};
ParsedIoregOptions ParseIoregOptions(const std::vector<std::string>& arguments);

// Why --json does not go with the ioreg command, and what does instead.
inline constexpr const char* kIoregHasNoJson = "ioreg prints no JSON; `kzr-ioreg ioreg -a` prints its tree as a property list (XML)";

// What `kzr-ioreg ioreg --help` prints.
const char* IoregUsageText();

}  // namespace kzr::ioreg

#endif
