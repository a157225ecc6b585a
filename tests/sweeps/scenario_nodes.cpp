// The scenario's steps on nodes: every member of a node, its children walked in turn, and a node
// that host code made itself.
#include <initializer_list>
#include <string>
#include <vector>

#include "sweeps/scenario.h"

namespace sweeps {
namespace {

constexpr const char* kCountProperties[] = {"ChildCount", "ParentCount", "DataCount"};
constexpr const char* kPropertyLists[] = {"Properties", "CFProperties"};

// The count a counter property gave; 0 when it gave no Integer.
int64_t RecordCountProperty(Observer& seen, const ObjectRef& node, const std::string& place, const char* property) {
  const Value count = seen.Call(place, [&] { return seen.host().GetProperty(node, property); });
  const int64_t value = count.kind() == Value::Kind::kInteger ? count.integer() : 0;
  seen.RecordCount(place, value);
  return value;
}

// Records the Name of `node` at `place` ("nil" for no node), as host code tells nodes apart.
void RecordNameOf(Observer& seen, const ObjectRef& node, const std::string& place) {
  if (!node) return seen.Record(place, "nil");
  seen.RecordResult(place, seen.Call(place, [&] { return seen.host().GetProperty(node, "Name"); }));
}

// Records the length of the list `method` gives and returns its nodes (none for nil).
std::vector<ObjectRef> RecordList(Observer& seen, const ObjectRef& node, const std::string& at, const char* method) {
  const std::string place = at + " " + method;
  const Value list = seen.Call(place, [&] { return seen.host().CallMethod(node, method); });
  if (list.IsNil()) {
    seen.Record(place, "nil");
    return {};
  }
  std::vector<ObjectRef> nodes = seen.host().ArrayElements(list.object());
  seen.RecordCount(place, static_cast<int64_t>(nodes.size()));
  return nodes;
}

// Child(i) for every i from -1 to one past the last child: a node or nil, what was raised, and
// where Children gave a list, which of its members Child gave (the node keeps one list for both).
void RecordChildren(Observer& seen, const ObjectRef& node, const std::string& at, int64_t childCount,
                    const std::vector<ObjectRef>& children) {
  for (int64_t i = -1; i <= childCount; ++i) {
    const std::string place = at + " Child(" + std::to_string(i) + ")";
    const ObjectRef child = ObjectOf(seen.Call(place, [&] {
      return seen.host().CallMethod(node, "Child", {Value::Integer(static_cast<int32_t>(i))});
    }));
    seen.Record(place, child ? "node" : "nil");
    if (!child || children.empty()) continue;
    const bool listed = i >= 0 && static_cast<size_t>(i) < children.size() && child.get() == children[i].get();
    seen.Record(place + " is", listed ? "Children[" + std::to_string(i) + "]" : "a node not in Children");
  }
}

void RecordStringProperties(Observer& seen, const ObjectRef& node, const std::string& place,
                            std::initializer_list<const char*> properties) {
  for (const char* property : properties) {
    const std::string at = place + " " + property;
    seen.RecordResult(at, seen.Call(at, [&] { return seen.host().GetProperty(node, property); }));
  }
}

// Every member of the node; its children too when `walk` is set.
void RecordMembers(Observer& seen, const ObjectRef& node, const std::string& place, bool walk) {
  RecordStringProperties(seen, node, place, {"Name", "IOClass", "Path", "Busy", "RetainCount"});
  int64_t childCount = 0;
  for (const char* property : kCountProperties) {
    const int64_t count = RecordCountProperty(seen, node, place + " " + property, property);
    if (property == kCountProperties[0]) childCount = count;
  }
  for (const char* list : kPropertyLists) {
    const std::string at = place + " " + list;
    seen.RecordResult(at, seen.Call(at, [&] { return seen.host().CallMethod(node, list); }));
  }
  const std::vector<ObjectRef> parents = RecordList(seen, node, place, "Parents");
  for (size_t i = 0; i < parents.size(); ++i) RecordNameOf(seen, parents[i], place + " Parents[" + std::to_string(i) + "]");
  const std::vector<ObjectRef> children = RecordList(seen, node, place, "Children");
  RecordChildren(seen, node, place, childCount, children);
  for (size_t i = 0; walk && i < children.size(); ++i) {
    RecordNode(seen, children[i], place + "/" + std::to_string(i), Reading::kWalk);
  }
}

}  // namespace

void RecordNode(Observer& seen, const ObjectRef& node, const std::string& place, Reading reading) {
  seen.Record(place, node ? "node" : "nil");
  if (!node) return;
  if (reading == Reading::kNameAndPath) return RecordStringProperties(seen, node, place, {"Name", "Path"});
  RecordMembers(seen, node, place, reading == Reading::kWalk);
}

void RunHostMadeNodeSteps(Observer& seen) {
  RecordNode(seen, seen.host().NewInstance("IORegistryNodeKZR"), "host-made", Reading::kMembers);
}

}  // namespace sweeps
