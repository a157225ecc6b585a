// The steps that call members of IORegistryNodeKZR on a node that host code holds. The rules:
// Child gives a node or raises "OutOfBoundsException", never both, and a negative index raises;
// Children and Parents always give an array, as long as ChildCount and ParentCount say; a node
// that host code made itself raises "NilObjectException" from the five entry getters and gives
// their neutral result, and has no property list (DataCount -1); nothing else raises but a
// MemoryBlock that cannot be made.
#include <string>

#include "plugin_calls/call_steps.h"
#include "support/host_value_text.h"
#include "support/wrapped_values.h"

namespace kzr::fuzz {
namespace {

struct NodeProperty {
  const char* name;
  bool needsEntry;  // IOClass, Name, Path, Busy and RetainCount read the entry
  bool judged;
};

constexpr NodeProperty kProperties[] = {
    {"IOClass", true, true}, {"Name", true, true},        {"Path", true, true},
    {"Busy", true, true},    {"RetainCount", true, true}, {"DataCount", false, true},
    {"ChildCount", false, true}, {"ParentCount", false, true},
};
constexpr const char* kPropertyLists[] = {"Properties", "CFProperties"};

bool IsNeutral(const host::Value& value) {
  return value.IsNil() || (value.kind() == host::Value::Kind::kInteger && value.integer() == 0);
}

// The length of a list property as host code reads it; -1 when a fault fired.
int32_t ListCount(CallSession& session, const host::ObjectRef& node, const char* property) {
  CallOutcome outcome = session.Call([&] { return session.host().GetProperty(node, property); });
  session.RequireNothingRaised(outcome, "the list counts never raise");
  if (outcome.faulted) return -1;
  session.Require(outcome.result.kind() == host::Value::Kind::kInteger, "a list count is an Integer");
  return outcome.result.integer();
}

}  // namespace

void ChildStep(CallSession& session, ByteScript& script) {
  const HeldNode* held = session.Slot(script.Byte());
  const int32_t index = script.Int32();
  if (held == nullptr) return;
  session.Note("Child(" + std::to_string(index) + ")");
  const host::ObjectRef node = held->node;
  CallOutcome outcome = session.Call([&] { return session.host().CallMethod(node, "Child", {host::Value::Integer(index)}); });
  host::ObjectRef child = session.NodeResult(outcome);
  if (index < 0) {
    session.Require(outcome.faulted || !child, "Child with a negative index gives nil");
    session.RequireOneRaised(outcome, "OutOfBoundsException", nullptr, "Child with a negative index raises");
  } else if (!child) {
    // After a fault the node's list may hold nil where a child could not be made.
    if (!outcome.faultedEarlier) {
      session.RequireOneRaised(outcome, "OutOfBoundsException", nullptr, "Child past the last child raises");
    }
  } else {
    session.RequireNothingRaised(outcome, "Child that gives a node raises nothing");
  }
  session.Keep(std::move(child), false);
}

void ListStep(CallSession& session, ByteScript& script) {
  const HeldNode* held = session.Slot(script.Byte());
  const bool parents = script.Byte() & 1;
  if (held == nullptr) return;
  session.Note(parents ? "Parents" : "Children");
  const host::ObjectRef node = held->node;
  CallOutcome outcome = session.Call([&] { return session.host().CallMethod(node, parents ? "Parents" : "Children"); });
  session.RequireNothingRaised(outcome, "Children and Parents never raise");
  if (outcome.result.IsNil()) return session.Require(outcome.faulted, "Children and Parents give an array");
  const size_t length = session.KeepElements(outcome.result).size();
  const int32_t count = ListCount(session, node, parents ? "ParentCount" : "ChildCount");
  session.Require(outcome.faulted || count < 0 || static_cast<size_t>(count) == length,
                  "ChildCount and ParentCount give the length of Children and Parents");
}

void PropertyStep(CallSession& session, ByteScript& script) {
  const HeldNode* held = session.Slot(script.Byte());
  const NodeProperty& property = kProperties[script.Byte() % (sizeof kProperties / sizeof kProperties[0])];
  if (held == nullptr) return;
  session.Note(property.name);
  const host::ObjectRef node = held->node;
  CallOutcome outcome = session.Call([&] { return session.host().GetProperty(node, property.name); });
  if (!property.judged) return;
  if (property.needsEntry && held->hostMade) {
    session.RequireOneRaised(outcome, "NilObjectException", "Service is nil.", "a node without an entry raises");
    session.Require(outcome.faulted || IsNeutral(outcome.result), "a node without an entry gives nil or 0");
  } else {
    session.RequireNothingRaised(outcome, "a node with an entry raises nothing");
  }
  if (std::string(property.name) == "DataCount") {
    const int32_t count = outcome.result.kind() == host::Value::Kind::kInteger ? outcome.result.integer() : 0;
    session.Require(count >= -1 && (!held->hostMade || count == -1), "DataCount counts a list, -1 without one");
  }
}

// Properties gives a Dictionary, CFProperties a wrapper of one, or nil (always for a node that
// host code made); neither raises but where a MemoryBlock cannot be made. The value is read
// through to its last element.
void PropertyListStep(CallSession& session, ByteScript& script) {
  const HeldNode* held = session.Slot(script.Byte());
  const bool wrapped = script.Byte() & 1;
  if (held == nullptr) return;
  const char* method = kPropertyLists[wrapped];
  session.Note(method);
  const host::ObjectRef node = held->node;
  CallOutcome outcome = session.Call([&] { return session.host().CallMethod(node, method); });
  for (const host::RaisedException& raised : outcome.raised) {
    session.Require(outcome.faulted || raised.className == "OutOfMemoryException", "only a MemoryBlock raises");
  }
  const host::ObjectRef list = session.NodeResult(outcome);
  session.Require(!list || !held->hostMade, "a node that host code made has no property list");
  if (!list) return;
  if (wrapped) {
    const CFTypeRef dictionary = WrappedReference(list);
    session.Require(dictionary != nullptr && CFGetTypeID(dictionary) == CFDictionaryGetTypeID(),
                    "CFProperties wraps a CFDictionary");
    return;
  }
  session.Require(session.host().ClassName(list) == "Dictionary", "Properties gives a Dictionary");
  HostValueText(session.host(), list);
}

void DropStep(CallSession& session, ByteScript& script) {
  const uint8_t selector = script.Byte();
  if (session.Slot(selector) == nullptr) return;
  session.Note("drop slot " + std::to_string(selector % 8));
  session.Drop(selector);
}

void NewNodeStep(CallSession& session, ByteScript&) {
  session.Note("new IORegistryNodeKZR");
  session.Keep(session.host().NewInstance("IORegistryNodeKZR"), true);
}

}  // namespace kzr::fuzz
