// One entry line of `ioreg` text, the part after "+-o ":
//   Name@location  <class C, id 0x100000112, registered, matched, active, busy 0 (12 ms), retain 9>
// Older ioreg prints no id and "retain count 9"; with -i the class is the chain "C:Super:...";
// without -w0 ioreg clips the line at its width and ends it with "$": the name and class still
// count, a class cut short keeps the "$" that marks it, and an attribute cut short is not taken.
#ifndef KZR_SNAPSHOT_TEXT_ENTRY_LINE_H
#define KZR_SNAPSHOT_TEXT_ENTRY_LINE_H

#include <snapshot/registry_model.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kzr::snapshot {

struct TextEntry {
  std::string name;        // valid UTF-8; ends in "$" where the line is clipped inside it
  std::string location;    // after the name's last "@"; empty where none
  std::vector<std::string> classChain;  // most derived first; {"$"} where the line is clipped before it
  uint64_t id = 0;         // 0 where none is printed
  uint32_t retainCount = 1;
  uint32_t busyState = 0;
  EntryStatus status;      // the id, the states and the busy time as printed
};

// `clipped`: the line ends in ioreg's "$" instead of ">". Raises SnapshotError (without the
// line number) for a line that is not an entry line.
TextEntry ReadTextEntry(std::string_view afterMarker, bool clipped);

}  // namespace kzr::snapshot

#endif
