// An entry's line as ioreg prints it after "+-o ":
//   Name@location  <class C, id 0x100000112, registered, matched, active, busy 0 (12 ms), retain 9>
// A text dump's line is given back as the dump shows it (only -i's chain and -b's bold added);
// otherwise the line is made from the plug-in's members (Name, IOClass, Busy, RetainCount) and
// what the snapshot knows beyond them (location, id, states, busy time), each field it lacks
// left out as an older ioreg leaves it out.
#ifndef KZR_TOOLS_KZR_IOREG_IOREG_ENTRY_LINE_H
#define KZR_TOOLS_KZR_IOREG_IOREG_ENTRY_LINE_H

#include <snapshot/registry_model.h>

#include <string>

#include "ioreg/class_ancestry.h"
#include "ioreg/options.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

// What the entry lines of one walk are made from.
struct EntryLineContext {
  const snapshot::RegistryModel& model;
  snapshot::PlaneIndex plane;
  const ClassAncestry& ancestry;
  const IoregOptions& options;
};

// The node's name as ioreg shows it: its Name ("" for nil).
std::string ShownName(RegistryReader& reader, const host::ObjectRef& node);

// The line of `node` (borrowed), the model's `entry`.
std::string IoregEntryLine(RegistryReader& reader, const host::ObjectRef& node, snapshot::EntryIndex entry, const EntryLineContext& context);

}  // namespace kzr::ioreg

#endif
