// The component an entry adds to its parent's path, as its Path shows it: what follows the
// parent's Path ("name", "name@location", "@location" for an entry without a name in the plane).
// A Name may hold "/" ("Keyboard / Trackpad@80500000"), I/O Kit cuts a Name at 127 bytes where
// the Path keeps it whole, and a Name may differ from the name in the Path, so the component is
// never found by cutting the Path at its last "/" nor built from the Name alone.
#ifndef KZR_TOOLS_KZR_IOREG_WALK_PATH_COMPONENT_H
#define KZR_TOOLS_KZR_IOREG_WALK_PATH_COMPONENT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/registry_reader.h"

namespace kzr::ioreg {

// What `path` adds to `parentPath` (after the "/" between them; the top level's parent path is
// the plane's "PLANE:/"); none when `path` does not go through `parentPath` (an entry reached
// through a parent other than its first) or is the top level's path itself (the platform, whose
// path is "PLANE:/"); empty for an entry without a name or location (its path ends in "/").
std::optional<std::string> ComponentBelow(const std::string& parentPath, const std::string& path);

// Whether `path` is that of a child of `parentPath`: ComponentBelow gives a component with no more
// "/" than the child's name holds (a path through another parent deeper down gives more).
bool IsChildPath(const std::string& parentPath, const std::string& path, const std::string& name);

// The component to show for an entry: ComponentBelow, else the end of `path` from the last
// component that `name` starts, else `name`; "(nil)" when that is empty.
std::string ShownComponent(const std::string& parentPath, const std::string& path, const std::string& name);

// The shown components of the nodes of a tree walk, given in the walk's order with their depth:
// keeps the Path of each node above the current one.
class WalkComponents {
 public:
  explicit WalkComponents(RegistryReader& reader) : reader_(reader) {}
  // The node's component (the Name of the walk's start); "(nil)" for a nil node.
  std::string Of(const host::ObjectRef& node, uint32_t depth);

 private:
  RegistryReader& reader_;
  std::vector<std::string> paths_;  // by depth, down to the node given last
};

}  // namespace kzr::ioreg

#endif
