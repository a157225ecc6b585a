// Reading entry paths and walking them down from the plane's root.
#include "entry_path.h"

namespace kzr::ioreg {
namespace {

constexpr const char* kDefaultPlane = "IOService";

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether `child` is the one `component` names: by its Name, or by Name@location as the last
// component of its Path.
bool Names(RegistryReader& reader, const host::ObjectRef& child, const std::string& component) {
  const std::optional<std::string> name = reader.Text(child, "Name");
  if (!name) return false;
  if (*name == component) return true;
  if (component.compare(0, name->size() + 1, *name + "@") != 0) return false;
  const std::optional<std::string> path = reader.Text(child, "Path");
  return path && (EndsWith(*path, "/" + component) || EndsWith(*path, ":" + component));
}

// Returns the first child of `parent` (released here) that `component` names, owned by the caller; nil when none.
host::ObjectRef FindChild(RegistryReader& reader, host::ObjectRef parent, const std::string& component) {
  NodeCursor children(reader.host(), reader.Children(parent));
  parent.reset();
  while (!children.Done()) {
    host::ObjectRef child = children.Next();
    if (child && Names(reader, child, component)) return child;
  }
  return host::ObjectRef();
}

// Returns the entry that a path's first component names, owned by the caller, or nil; releases
// `root`. A plane's paths start below the root's first child, so its children come first, then the
// root's other children, which keep their own component.
host::ObjectRef FindBelowRoot(RegistryReader& reader, host::ObjectRef root, const std::string& component) {
  NodeCursor children(reader.host(), reader.Children(root));
  root.reset();
  if (children.Done()) return host::ObjectRef();
  if (host::ObjectRef found = FindChild(reader, children.Next(), component)) return found;
  while (!children.Done()) {
    host::ObjectRef child = children.Next();
    if (child && Names(reader, child, component)) return child;
  }
  return host::ObjectRef();
}

}  // namespace

EntryPath ParseEntryPath(const std::string& path) {
  EntryPath parsed{kDefaultPlane, {}};
  std::string rest = path;
  if (const size_t colon = path.find(":/"); colon != std::string::npos) {
    parsed.plane = path.substr(0, colon);
    rest = path.substr(colon + 1);
  }
  for (size_t start = 0; start <= rest.size();) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    if (end > start) parsed.components.push_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return parsed;
}

host::ObjectRef FindEntry(RegistryReader& reader, const EntryPath& path, std::string* missing) {
  host::ObjectRef node = reader.PlaneRoot(path.plane);
  std::string walked = path.plane + ":";
  if (!node) *missing = "the root of " + walked;
  for (size_t i = 0; i < path.components.size(); ++i) {
    const std::string& component = path.components[i];
    if (!node) break;
    node = i == 0 ? FindBelowRoot(reader, std::move(node), component) : FindChild(reader, std::move(node), component);
    walked += "/" + component;
    if (!node) *missing = walked;
  }
  return node;
}

}  // namespace kzr::ioreg
