// The scenario's steps on nodes: every member of a node, its children walked in turn, and a node
// that host code made itself.
#include <string>

#include "sweeps/scenario.h"

namespace sweeps {
namespace {

constexpr const char* kEntryProperties[] = {"Name", "IOClass", "Path", "Busy", "RetainCount"};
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

// Child(i) for every i from -1 to one past the last child: each child's Name, or what was raised.
void RecordChildren(Observer& seen, const ObjectRef& node, const std::string& at, int64_t childCount) {
  for (int64_t i = -1; i <= childCount; ++i) {
    const std::string place = at + " Child(" + std::to_string(i) + ")";
    const Value child = seen.Call(place, [&] {
      return seen.host().CallMethod(node, "Child", {Value::Integer(static_cast<int32_t>(i))});
    });
    RecordNameOf(seen, ObjectOf(child), place);
  }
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

}  // namespace

void RecordNode(Observer& seen, const ObjectRef& node, const std::string& place, bool walk) {
  seen.Record(place, node ? "node" : "nil");
  if (!node) return;
  Host& host = seen.host();
  for (const char* property : kEntryProperties) {
    const std::string at = place + " " + property;
    seen.RecordResult(at, seen.Call(at, [&] { return host.GetProperty(node, property); }));
  }
  int64_t childCount = 0;
  for (const char* property : kCountProperties) {
    const int64_t count = RecordCountProperty(seen, node, place + " " + property, property);
    if (property == kCountProperties[0]) childCount = count;
  }
  RecordChildren(seen, node, place, childCount);
  for (const char* list : kPropertyLists) {
    const std::string at = place + " " + list;
    seen.RecordResult(at, seen.Call(at, [&] { return host.CallMethod(node, list); }));
  }
  const std::vector<ObjectRef> parents = RecordList(seen, node, place, "Parents");
  for (size_t i = 0; i < parents.size(); ++i) RecordNameOf(seen, parents[i], place + " Parents[" + std::to_string(i) + "]");
  const std::vector<ObjectRef> children = RecordList(seen, node, place, "Children");
  for (size_t i = 0; walk && i < children.size(); ++i) RecordNode(seen, children[i], place + "/" + std::to_string(i), true);
}

void RunHostMadeNodeSteps(Observer& seen) {
  RecordNode(seen, seen.host().NewInstance("IORegistryNodeKZR"), "host-made", false);
}

}  // namespace sweeps
