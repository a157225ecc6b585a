// Reading entry paths and walking them down from the plane's root, trying each child that fits.
#include "walk/entry_path.h"

#include <algorithm>
#include <vector>

#include "walk/path_component.h"

namespace kzr::ioreg {
namespace {

constexpr const char* kDefaultPlane = "IOService";

// One walk of a path's rest: `deepest` is how far any walk got, for the message when none ends.
class PathWalk {
 public:
  PathWalk(RegistryReader& reader, const std::string& rest) : reader_(reader), rest_(rest) {}

  // Returns the entry that the rest from one of `starts` names among the cursor's nodes (and
  // below them), owned by the caller; nil when none. Takes every node it looks at from the cursor.
  // The nodes' parent has the path `parentPath` (none where it gave none).
  host::ObjectRef Among(NodeCursor& nodes, const std::vector<size_t>& starts, const std::optional<std::string>& parentPath) {
    while (!nodes.Done()) {
      host::ObjectRef node = nodes.Next();
      if (!node) continue;
      if (host::ObjectRef found = Through(std::move(node), starts, parentPath)) return found;
    }
    return host::ObjectRef();
  }

  // Returns the entry named from one of `starts` on when `node` (taken over) is its first
  // component there: the node itself where the rest ends, else what its children give (asked
  // once: the node keeps its children's list); nil when none does.
  host::ObjectRef Through(host::ObjectRef node, const std::vector<size_t>& starts, const std::optional<std::string>& parentPath) {
    const std::optional<std::string> path = reader_.Text(node, "Path");
    const std::vector<std::string> forms = FormsOf(node, path, parentPath);
    std::vector<size_t> below;
    bool onlySlashesFollow = false;  // "A/" is A where no child has an empty component
    for (const size_t at : starts) {
      for (const std::string& form : forms) {
        if (!FitsAt(form, at)) continue;
        const size_t end = at + form.size();
        if (end == rest_.size()) return node;
        deepest_ = std::max(deepest_, end + 1);
        below.push_back(end + 1);
        const size_t next = SkipSlashes(end);  // "A//B" is "A/B" where no child has an empty component
        onlySlashesFollow = onlySlashesFollow || next == rest_.size();
        if (next > end + 1 && next < rest_.size()) below.push_back(next);
      }
    }
    if (!below.empty()) {
      NodeCursor children(reader_.host(), reader_.Children(node));
      if (host::ObjectRef found = Among(children, below, path)) return found;
    }
    return onlySlashesFollow ? std::move(node) : host::ObjectRef();
  }

  size_t SkipSlashes(size_t at) const {
    while (at < rest_.size() && rest_[at] == '/') ++at;
    return at;
  }

  size_t deepest() const { return deepest_; }

 private:
  // The components that name `node` below its parent: what its Path adds to the parent's, and its
  // Name where that is Name@location; its Name alone where either path is missing. None for a node
  // that the parent's path does not lead to (reached through a parent other than its first).
  std::vector<std::string> FormsOf(const host::ObjectRef& node, const std::optional<std::string>& path,
                                   const std::optional<std::string>& parentPath) {
    const auto name = [&] { return reader_.Text(node, "Name").value_or(""); };  // nil for an entry without a name
    if (!path || !parentPath) return {name()};
    const std::optional<std::string> component = ComponentBelow(*parentPath, *path);
    if (!component) return {};
    if (component->find('@') == std::string::npos) return {*component};
    const std::string plain = name();
    if (component->compare(0, plain.size() + 1, plain + "@") == 0) return {*component, plain};
    return {*component};
  }

  // Whether `form` is the rest's whole next component at `at`: a "/" or the end follows it (an
  // entry without a name or location has the empty component: its path ends in "/").
  bool FitsAt(const std::string& form, size_t at) const {
    if (rest_.compare(at, form.size(), form) != 0) return false;
    return at + form.size() == rest_.size() || rest_[at + form.size()] == '/';
  }

  RegistryReader& reader_;
  const std::string& rest_;
  size_t deepest_ = 0;
};

}  // namespace

EntryPath ParseEntryPath(const std::string& path) {
  const size_t colon = path.find(":/");
  if (colon == std::string::npos || path.find('/') < colon) return {kDefaultPlane, path};
  return {path.substr(0, colon), path.substr(colon + 2)};
}

host::ObjectRef FindEntry(RegistryReader& reader, const EntryPath& path, std::string* missing) {
  host::ObjectRef root = reader.PlaneRoot(path.plane);
  if (!root) {
    *missing = "the root of " + path.plane + ":";
    return root;
  }
  PathWalk walk(reader, path.rest);
  const size_t start = walk.SkipSlashes(0);
  std::vector<size_t> starts{0};
  if (start != 0) starts.push_back(start);
  NodeCursor topLevel(reader.host(), reader.Children(root));
  if (topLevel.Done() && start == path.rest.size()) return root;
  root.reset();
  host::ObjectRef platform = topLevel.Done() ? host::ObjectRef() : topLevel.Next();
  if (start == path.rest.size()) return platform;
  host::ObjectRef found;
  const std::optional<std::string> topPath = path.plane + ":/";
  if (platform) {
    NodeCursor belowPlatform(reader.host(), reader.Children(platform));
    platform.reset();
    found = walk.Among(belowPlatform, starts, topPath);
  }
  if (!found) found = walk.Among(topLevel, starts, topPath);
  if (!found) {
    const size_t end = std::min(path.rest.find('/', std::max(walk.deepest(), start)), path.rest.size());
    *missing = path.plane + ":/" + path.rest.substr(0, end);
  }
  return found;
}

}  // namespace kzr::ioreg
