// The comparison model of the browser tests: what the browser's JSON for one plane must say,
// worked out from a snapshot's own content as the snapshot library's model reads it. Names
// and classes are as a 128-byte name buffer holds them, an empty one null; a path is the
// route's names and locations from the root, or only its last component where the route
// passes an entry with several parents (the registry's path follows first parents).
#ifndef KZR_TESTS_BROWSER_MODEL_TREE_H
#define KZR_TESTS_BROWSER_MODEL_TREE_H

#include <nlohmann/json.hpp>
#include <snapshot/registry_model.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kzr::browser_test {

// One plane of a model, with each entry's number of parents there.
class ModelPlane {
 public:
  // Fails (IsKnown false) when the model has no such plane.
  ModelPlane(const snapshot::RegistryModel& model, const std::string& plane);

  bool IsKnown() const { return known_; }
  const snapshot::RegistryModel& model() const { return model_; }
  snapshot::PlaneIndex index() const { return index_; }
  const std::string& name() const { return model_.planes[index_]; }
  size_t ParentCount(snapshot::EntryIndex entry) const { return parentCounts_[entry]; }
  std::vector<snapshot::EntryIndex> Children(snapshot::EntryIndex entry) const;
  // The entry's path component: its name in the plane, with "@location" when it has one.
  std::string Component(snapshot::EntryIndex entry) const;
  // Every route from the root, depth first in child order: the path the registry gives an entry
  // reached by it (where the entry has several parents, the registry's path follows the first).
  std::vector<std::pair<std::string, snapshot::EntryIndex>> Routes() const;

 private:
  const snapshot::RegistryModel& model_;
  snapshot::PlaneIndex index_ = 0;
  bool known_ = false;
  std::vector<size_t> parentCounts_;
};

// The model of the snapshot files named as the browser takes them ("[PLANE=]FILE"); the test
// fails where they do not read.
snapshot::RegistryModel ReadModel(const std::vector<std::string>& arguments);

// The entry each route's path leads to (the first route of a path where several share it).
std::map<std::string, snapshot::EntryIndex> EntriesByPath(const ModelPlane& plane);

// A name or class as the browser gives it: at most 127 bytes, none when empty.
std::optional<std::string> AsNameMember(const std::string& text);

// The first difference between the browser's tree (one JSON node, "children" nested) and the
// plane from its root, as "at <path>: <what differs>"; empty when they agree in names,
// classes, paths, busy states, retain counts, child and parent counts and child order, and
// `withProperties`, in each entry's "properties" (expected_values.h; Dictionaries compared whole).
std::string FirstDifference(const nlohmann::json& tree, const ModelPlane& plane, bool withProperties = false);

// The "children" of a JSON node; an empty array where it has none.
const nlohmann::json& ChildrenOf(const nlohmann::json& node);

// The number of nodes in a JSON tree.
size_t NodeCount(const nlohmann::json& tree);

}  // namespace kzr::browser_test

#endif
