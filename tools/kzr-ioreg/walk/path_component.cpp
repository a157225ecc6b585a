// Reading an entry's path component from its Path and its parent's.
#include "walk/path_component.h"

#include <algorithm>

namespace kzr::ioreg {

// Derives an entry's component by comparing its path with its parent's. WalkComponents::Of stores
// Paths by depth and hands parent and child to ShownComponent, which uses ComponentBelow's result
// if IsChildPath accepts it and otherwise searches the path for the name.
std::optional<std::string> ComponentBelow(const std::string& parentPath, const std::string& path) {
  if (path.compare(0, parentPath.size(), parentPath) != 0) return std::nullopt;
  if (!parentPath.empty() && parentPath.back() == '/') {
    if (path.size() == parentPath.size()) return std::nullopt;  // the platform below the root
    return path.substr(parentPath.size());
  }
  // Without the "/" test, "P:/AB" would pass as lying below "P:/A".
  if (path.size() == parentPath.size() || path[parentPath.size()] != '/') return std::nullopt;
  return path.substr(parentPath.size() + 1);  // empty for an entry without a name or location
}

bool IsChildPath(const std::string& parentPath, const std::string& path, const std::string& name) {
  const std::optional<std::string> below = ComponentBelow(parentPath, path);
  return below && std::count(below->begin(), below->end(), '/') <= std::count(name.begin(), name.end(), '/');
}

std::string ShownComponent(const std::string& parentPath, const std::string& path, const std::string& name) {
  std::string component;
  if (IsChildPath(parentPath, path, name)) {
    component = *ComponentBelow(parentPath, path);
  } else {
    component = name;
    const size_t lastSlash = path.find_last_of('/');
    const size_t at = path.rfind(name);
    // The name must start a component and reach into the last one: "PCI0" in "P:/X/PCI0@0" gives
    // "PCI0@0", but in "P:/PCI0@0/Y" the name stays alone.
    if (!name.empty() && at != std::string::npos && at > 0 && path[at - 1] == '/' &&
        (lastSlash == std::string::npos || lastSlash < at + name.size())) {
      component = path.substr(at);
    }
  }
  return component.empty() ? "(nil)" : component;
}

std::string WalkComponents::Of(const host::ObjectRef& node, uint32_t depth) {
  // Drops the Paths of the branch just left, so that the push below lands at index depth.
  paths_.resize(depth);
  const std::string name = node ? reader_.Text(node, "Name").value_or("") : "";
  paths_.push_back(node ? reader_.Text(node, "Path").value_or("") : "");
  if (!node) return "(nil)";
  if (depth == 0) return name.empty() ? "(nil)" : name;
  return ShownComponent(paths_[depth - 1], paths_[depth], name);
}

}  // namespace kzr::ioreg
