// Finding an entry by its path, as host code would: from the root of the path's plane, each
// component matched against the children's Name, or against Name@location where the child's
// Path shows a location. "IOService:/AppleACPIPlatformExpert/PCI0@0" names the plane before
// ":/"; a path without a plane is taken in IOService.
#ifndef KZR_TOOLS_KZR_IOREG_ENTRY_PATH_H
#define KZR_TOOLS_KZR_IOREG_ENTRY_PATH_H

#include <string>
#include <vector>

#include "registry_reader.h"

namespace kzr::ioreg {

struct EntryPath {
  std::string plane;
  std::vector<std::string> components;  // empty for the root
};

EntryPath ParseEntryPath(const std::string& path);

// The node at `path`, which the caller owns; nil when the walk finds no such child, with
// `missing` set to what was not found.
host::ObjectRef FindEntry(RegistryReader& reader, const EntryPath& path, std::string* missing);

}  // namespace kzr::ioreg

#endif
