// One input's run through the host: the nodes that host code holds (in eight slots) and its
// drive statistics instances (in two), the trace of what the input did (printed when it breaks a
// rule), and each member call made with the faults and exceptions it met, so that the steps can
// hold the answers to the plug-in's rules.
#ifndef KZR_FUZZ_PLUGIN_CALLS_CALL_SESSION_H
#define KZR_FUZZ_PLUGIN_CALLS_CALL_SESSION_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "api/host.h"

namespace kzr::fuzz {

struct HeldNode {
  host::ObjectRef node;
  bool hostMade = false;  // made by host code itself: no entry, no plane
};

// What one member call gave: its result, what it raised, and whether an armed fault fired in it.
struct CallOutcome {
  host::Value result;
  std::vector<host::RaisedException> raised;
  bool faulted = false;
  bool faultedEarlier = false;  // a fault fired earlier in this input: lists may hold nil
};

class CallSession {
 public:
  explicit CallSession(host::Host& host);

  host::Host& host() { return host_; }
  // The node in the slot that `selector` picks; null when that slot is empty.
  const HeldNode* Slot(uint8_t selector) const;
  // Keeps `node` (and its lock) in the next slot in turn, unlocking what that slot held; nil is
  // not kept.
  void Keep(host::ObjectRef node, bool hostMade);
  // Keeps each element of an array result in turn, with a lock of its own, and returns them
  // (each with another lock); aborts when the result is no host array.
  std::vector<host::ObjectRef> KeepElements(const host::Value& array);
  // Unlock the node in the chosen slot, or in every slot (the drive statistics instances too).
  void Drop(uint8_t selector);
  void DropAll();

  // The DarwinDriveStatisticsKZR instance in the slot (of two) that `selector` picks; nil when
  // that slot is empty. Keeping one unlocks what the slot held, which ends its walk.
  const host::ObjectRef& Drive(uint8_t selector) const { return drives_[selector % drives_.size()]; }
  void KeepDrive(uint8_t selector, host::ObjectRef drive) { drives_[selector % drives_.size()] = std::move(drive); }

  void Note(const std::string& step) { trace_ += step + "\n"; }
  const std::string& trace() const { return trace_; }

  // Makes one call as host code does. A call that host code cannot make (an undeclared member,
  // a result of the wrong kind) breaks the rules and aborts.
  CallOutcome Call(const std::function<host::Value()>& call);

  // The node of a node result; aborts when the result is neither nil nor an object.
  host::ObjectRef NodeResult(const CallOutcome& outcome);

  // Aborts unless `outcome` raised nothing; a call in which a fault fired is not judged.
  void RequireNothingRaised(const CallOutcome& outcome, const char* rule);
  // Aborts unless `outcome` raised exactly one exception of `className` (and `message`, when
  // given); a call in which a fault fired is not judged.
  void RequireOneRaised(const CallOutcome& outcome, const char* className, const char* message, const char* rule);
  // Aborts with `rule` when `holds` is false.
  void Require(bool holds, const char* rule);

 private:
  host::Host& host_;
  std::array<HeldNode, 8> slots_;
  std::array<host::ObjectRef, 2> drives_;
  size_t nextSlot_ = 0;
  std::string trace_;
  int faultsAtStart_;
};

}  // namespace kzr::fuzz

#endif
