// Comparing the browser's JSON tree with a snapshot model, node by node down the plane.
#include "model_tree.h"

#include <gtest/gtest.h>
#include <snapshot/snapshot_loader.h>

#include <algorithm>

#include "expected_values.h"

namespace kzr::browser_test {
namespace {

using nlohmann::json;
using snapshot::EntryIndex;

// The most bytes of a name that AsNameMember keeps: a name of 130 bytes loses its last three.
constexpr size_t kNameBufferText = 127;

json TextOrNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// Where the walk stands: the route's path so far, and whether it passed several parents.
struct Route {
  std::string path;
  // Turns false at the first entry with more than one parent and stays false for everything below
  // it, since those paths can also run through the other parent.
  bool soleRoute = true;
};

// What the comparison looks at besides members and children.
struct Scope {
  bool properties = false;
};

// `text`, cut to a length that a failure message can show.
std::string Shortened(const std::string& text) { return text.size() <= 300 ? text : text.substr(0, 300) + "..."; }

// The difference between the node's "properties" and the entry's, or "".
std::string PropertiesDifference(const json& node, const snapshot::ModelEntry& entry) {
  // A node without the member gets a text in its place, so the failure message says that it was
  // absent.
  const json got = CanonicalValue(node.value("properties", json("(absent)")));
  const json want = CanonicalValue(ExpectedHostValue(entry.properties));
  if (got == want) return "";
  // For two dictionaries, naming the first expected pair that is not held is more useful than
  // printing both. If all are held, the difference is something extra, and the last line shows
  // both values.
  if (got.is_object() && got.contains("Dictionary") && want.contains("Dictionary")) {
    for (const json& pair : want["Dictionary"]) {
      const auto& held = got["Dictionary"];
      if (std::find(held.begin(), held.end(), pair) == held.end()) return "properties: " + Shortened(pair.dump()) + " missing or different";
    }
  }
  return "properties: got " + Shortened(got.dump()) + ", expected " + Shortened(want.dump());
}

// The path of a child from its parent's: a plane's paths start below the root's first child, so
// that child's path is the root's ("PLANE:/"); the root's other children add their component.
std::string ChildPath(const std::string& parentPath, bool parentIsRoot, bool firstChild, const std::string& component) {
  if (parentIsRoot && firstChild) return parentPath;
  // A path that already ends in a slash gets no second one: "IOService:/" and "B" give
  // "IOService:/B", while "IOService:/A" and "A2" give "IOService:/A/A2".
  return parentPath + (parentPath.back() == '/' ? "" : "/") + component;
}

// "IOService:/A/A2" gives "A2" and "IOService:/" gives "". Without a separator npos + 1 wraps to
// 0, and the whole text is returned.
std::string LastComponent(const std::string& path) { return path.substr(path.find_last_of("/:") + 1); }

// The first member of `node` that differs from the entry's, as "key: got ..., expected ...".
std::string MemberDifference(const json& node, const ModelPlane& plane, EntryIndex entry, const Route& route) {
  const snapshot::ModelEntry& modelEntry = plane.model().entries[entry];
  const json expected = {
      {"name", TextOrNull(AsNameMember(plane.model().NameInPlane(entry, plane.index())))},
      {"class", TextOrNull(AsNameMember(plane.model().ClassOf(entry)))},
      {"path", route.path},
      {"busy", modelEntry.busyState},
      {"retainCount", modelEntry.retainCount},
      {"childCount", plane.Children(entry).size()},
      {"parentCount", plane.ParentCount(entry)},
  };
  // A JSON object is iterated in key order, so the first difference reported is the first by key,
  // busy before childCount, not the first listed above.
  for (const auto& [key, value] : expected.items()) {
    json got = node.value(key, json());
    json want = value;
    // Below an entry with several parents the browser may name a path through another one than
    // this walk took, so only the last component is compared.
    if (key == "path" && !route.soleRoute) {
      if (got.is_string()) got = LastComponent(got.get<std::string>());
      want = LastComponent(route.path);
    }
    if (got != want) return key + ": got " + got.dump() + ", expected " + want.dump();
  }
  return "";
}

// Goes depth first and returns the first difference with its path, or "" where the subtrees agree.
// A node's own members are checked before its children, so the highest difference on a route is
// the one reported.
std::string Compare(const json& node, const ModelPlane& plane, EntryIndex entry, const Route& route, const Scope& scope) {
  if (!node.is_object()) return "at " + route.path + ": not a node: " + node.dump();
  if (std::string member = MemberDifference(node, plane, entry, route); !member.empty()) return "at " + route.path + ": " + member;
  if (scope.properties) {
    if (std::string properties = PropertiesDifference(node, plane.model().entries[entry]); !properties.empty()) {
      return "at " + route.path + ": " + properties;
    }
  }
  const std::vector<EntryIndex> children = plane.Children(entry);
  const json& list = ChildrenOf(node);
  // The counts must agree before the loop, which indexes both lists together; children are
  // compared by position, so their order counts too.
  if (list.size() != children.size()) return "at " + route.path + ": " + std::to_string(list.size()) + " children listed";
  for (size_t i = 0; i < children.size(); ++i) {
    const Route below{ChildPath(route.path, entry == plane.model().root, i == 0, plane.Component(children[i])),
                      route.soleRoute && plane.ParentCount(children[i]) <= 1};
    if (std::string difference = Compare(list[i], plane, children[i], below, scope); !difference.empty()) return difference;
  }
  return "";
}

}  // namespace

ModelPlane::ModelPlane(const snapshot::RegistryModel& model, const std::string& plane) : model_(model) {
  const auto found = std::find(model.planes.begin(), model.planes.end(), plane);
  // For an unknown plane or an empty model the constructor stops here, leaving the index and the
  // parent counts unset; callers check IsKnown() first.
  known_ = found != model.planes.end() && !model.entries.empty();
  if (!known_) return;
  index_ = static_cast<snapshot::PlaneIndex>(found - model.planes.begin());
  parentCounts_.assign(model.entries.size(), 0);
  // Children() reads index_, so this must come after it is set. Every entry's child list is
  // counted, which makes a child's count the number of times it is listed in the plane.
  for (EntryIndex entry = 0; entry < model.entries.size(); ++entry) {
    for (EntryIndex child : Children(entry)) ++parentCounts_[child];
  }
}

std::vector<EntryIndex> ModelPlane::Children(EntryIndex entry) const {
  const snapshot::PlanePlace* place = model_.FindPlace(entry, index_);
  // An entry that has no place in this plane simply has no children there.
  return place ? place->children : std::vector<EntryIndex>{};
}

std::string ModelPlane::Component(EntryIndex entry) const {
  const snapshot::PlanePlace* place = model_.FindPlace(entry, index_);
  std::string component = model_.NameInPlane(entry, index_);
  // An entry "A" at location "1" gives "A@1"; without a location the name stands alone.
  if (place && !place->location.empty()) component += "@" + place->location;
  return component;
}

// Lists every route from the root, parents before their children, so an entry with two parents
// appears once for each path to it.
std::vector<std::pair<std::string, EntryIndex>> ModelPlane::Routes() const {
  std::vector<std::pair<std::string, EntryIndex>> routes;
  if (!known_) return routes;
  std::vector<std::pair<std::string, EntryIndex>> pending{{name() + ":/", model_.root}};
  while (!pending.empty()) {
    routes.push_back(pending.back());
    pending.pop_back();
    const auto& [path, entry] = routes.back();
    const std::vector<EntryIndex> children = Children(entry);
    // Pushed last to first, so that the stack hands them back in the plane's order. The test comes
    // before the decrement because an unsigned index cannot go below 0.
    for (size_t i = children.size(); i-- > 0;) {
      pending.emplace_back(ChildPath(path, entry == model_.root, i == 0, Component(children[i])), children[i]);
    }
  }
  return routes;
}

snapshot::RegistryModel ReadModel(const std::vector<std::string>& arguments) {
  std::vector<snapshot::SnapshotSource> sources;
  for (const std::string& argument : arguments) sources.push_back(snapshot::ParseSnapshotArgument(argument));
  snapshot::RegistryModel model;
  const std::optional<std::string> error = snapshot::ReadSnapshots(sources, model);
  // A failed read fails the test but still returns the model, as ASSERT cannot be used in a
  // function that returns a value. The error is dereferenced only when the check fails, and then
  // it is there.
  EXPECT_FALSE(error.has_value()) << *error;
  return model;
}

std::map<std::string, EntryIndex> EntriesByPath(const ModelPlane& plane) {
  std::map<std::string, EntryIndex> entries;
  // emplace keeps the entry already held, so where siblings share a path the first in plane order
  // wins.
  for (const auto& [path, entry] : plane.Routes()) entries.emplace(path, entry);
  return entries;
}

std::optional<std::string> AsNameMember(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text.substr(0, kNameBufferText);
}

std::string FirstDifference(const json& tree, const ModelPlane& plane, bool withProperties) {
  if (!plane.IsKnown()) return "the model has no such plane";
  return Compare(tree, plane, plane.model().root, Route{plane.name() + ":/", true}, Scope{withProperties});
}

const json& ChildrenOf(const json& node) {
  // Static, so that the reference returned for a node without children stays valid; otherwise it
  // points into the node, which must outlive it.
  static const json kNone = json::array();
  const auto found = node.is_object() ? node.find("children") : node.end();
  return node.is_object() && found != node.end() ? *found : kNone;
}

size_t NodeCount(const json& tree) {
  // Null counts as no node, so an empty tree gives 0; an entry shown below two parents counts
  // twice.
  size_t count = tree.is_object() ? 1 : 0;
  for (const json& child : ChildrenOf(tree)) count += NodeCount(child);
  return count;
}

}  // namespace kzr::browser_test
