// The slots, the calls and the rule checks of one plugin_calls_fuzz input.
#include "plugin_calls/call_session.h"

#include <CFStandIn.h>
#include <IOKitStandIn.h>

#include <exception>

#include "support/fuzz_books.h"

namespace kzr::fuzz {
namespace {

// Sums the three counters because callers only ask whether the total moved between two readings: 4
// before a call and 5 after it means that a fault fired in between, wherever it was.
int InjectedFaults(host::Host& host) {
  return iokit::InjectedFaultCount() + cf::InjectedFaultCount() + host.InjectedFaultCount();
}

std::string Described(const std::vector<host::RaisedException>& raised) {
  std::string text = std::to_string(raised.size()) + " exception(s)";
  for (const host::RaisedException& exception : raised) {
    text += "\n  " + exception.className + ": " + exception.message.value_or("<nil message>");
  }
  return text;
}

}  // namespace

// The counters are read here and not reset, so the first reading is the base line against which
// Call tells faults of this session from earlier ones.
CallSession::CallSession(host::Host& host) : host_(host), faultsAtStart_(InjectedFaults(host)) {}

// Selector 11 picks slot 3. The pointer leads into the slot itself, so a later Keep or Drop can
// change what it shows; copy the node first if the step keeps others.
const HeldNode* CallSession::Slot(uint8_t selector) const {
  const HeldNode& held = slots_[selector % slots_.size()];
  return held.node ? &held : nullptr;
}

void CallSession::Keep(host::ObjectRef node, bool hostMade) {
  if (!node) return;
  // Slots are filled in a ring: the ninth node kept replaces the first, and an emptied slot is not
  // refilled before its turn.
  slots_[nextSlot_] = HeldNode{std::move(node), hostMade};
  nextSlot_ = (nextSlot_ + 1) % slots_.size();
}

std::vector<host::ObjectRef> CallSession::KeepElements(const host::Value& array) {
  std::vector<host::ObjectRef> elements;
  try {
    elements = host_.ArrayElements(array.object());
  } catch (const std::exception& error) {
    FailInput(std::string("an array result is no host array: ") + error.what(), trace_);
  }
  // Nil elements take no slot but stay in the returned list, so its size is still the array's
  // length. With 11 nodes only the last eight remain held.
  for (const host::ObjectRef& element : elements) Keep(element, false);
  return elements;
}

void CallSession::Drop(uint8_t selector) { slots_[selector % slots_.size()] = HeldNode{}; }

void CallSession::DropAll() {
  for (HeldNode& held : slots_) held = HeldNode{};
  for (host::ObjectRef& drive : drives_) drive.reset();
}

CallOutcome CallSession::Call(const std::function<host::Value()>& call) {
  const int faultsBefore = InjectedFaults(host_);
  CallOutcome outcome;
  try {
    outcome.result = call();
  } catch (const std::exception& error) {
    FailInput(std::string("host code could not make the call: ") + error.what(), trace_);
  }
  outcome.raised = host_.TakeExceptions();
  outcome.faulted = InjectedFaults(host_) != faultsBefore;
  // Compares the reading from before the call, so a fault firing now sets `faulted` alone; calls
  // after it see `faultedEarlier`.
  outcome.faultedEarlier = faultsBefore != faultsAtStart_;
  AbortOnMisuse(trace_);
  return outcome;
}

host::ObjectRef CallSession::NodeResult(const CallOutcome& outcome) {
  const host::Value::Kind kind = outcome.result.kind();
  Require(kind == host::Value::Kind::kNil || kind == host::Value::Kind::kObject, "a node result is nil or an object");
  return kind == host::Value::Kind::kObject ? outcome.result.object() : host::ObjectRef();
}

void CallSession::RequireNothingRaised(const CallOutcome& outcome, const char* rule) {
  if (outcome.faulted || outcome.raised.empty()) return;
  FailInput(std::string(rule) + "\n  but it raised " + Described(outcome.raised), trace_);
}

void CallSession::RequireOneRaised(const CallOutcome& outcome, const char* className, const char* message,
                                   const char* rule) {
  if (outcome.faulted) return;
  // The size test comes first so that element 0 exists. An exception with a nil message never
  // equals a given `message`.
  const bool one = outcome.raised.size() == 1 && outcome.raised[0].className == className &&
                   (message == nullptr || outcome.raised[0].message == message);
  if (!one) FailInput(std::string(rule) + "\n  but it raised " + Described(outcome.raised), trace_);
}

void CallSession::Require(bool holds, const char* rule) {
  if (!holds) FailInput(rule, trace_);
}

}  // namespace kzr::fuzz
