// Finding an entry by its path, as host code would: from the root of the path's plane, down
// through the children's Names. "IOService:/AppleACPIPlatformExpert/PCI0@0" names the plane
// before ":/"; a path without a plane is taken in IOService. Each component is a child's Name or
// its Name@location; a Name may hold "/" itself, so the walk tries every child whose Name (or
// Name@location) the rest of the path starts with, going back to the next one when a walk below
// it finds nothing (siblings of one name are told apart by what lies below them, or by their
// @location). As in I/O Kit, a plane's paths start below the root's first child (the platform):
// "IOService:/" is that child, and the first component is one of its children or one of the
// root's other children.
#ifndef KZR_TOOLS_KZR_IOREG_WALK_ENTRY_PATH_H
#define KZR_TOOLS_KZR_IOREG_WALK_ENTRY_PATH_H

#include <string>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

struct EntryPath {
  std::string plane;
  std::string rest;  // what follows "PLANE:/" (or the leading "/"); empty for the platform
};

EntryPath ParseEntryPath(const std::string& path);

// The node at `path`, which the caller owns; nil when no walk finds it, with `missing` set to
// the path up to the first component that no walk got past.
host::ObjectRef FindEntry(RegistryReader& reader, const EntryPath& path, std::string* missing);

}  // namespace kzr::ioreg

#endif
