// The steps that call the module IORegistryKZR: Root, MatchingServices, the fixed roots and
// PerformanceStatistics.
// The module never raises; with no fault it always finds the root, and MatchingServices always
// gives an array, one node per matching service.
#include <string>

#include "plugin_calls/call_steps.h"
#include "plugin_calls/string_argument.h"
#include "support/host_value_text.h"

namespace kzr::fuzz {
namespace {

constexpr const char* kModule = "IORegistryKZR";
// The order gives script bytes their meaning: moving or adding a name changes which call a stored
// input makes.
constexpr const char* kRootMethods[] = {"ServiceRoot", "DeviceRoot", "PowerRoot", "AudioRoot", "FirewireRoot", "USBRoot"};
constexpr size_t kRootMethodCount = sizeof kRootMethods / sizeof kRootMethods[0];

void PresentStep(CallSession& session) {
  session.Note("Present");
  CallOutcome outcome = session.Call([&] { return session.host().CallModule(kModule, "Present"); });
  session.RequireNothingRaised(outcome, "Present never raises");
  // The kind is tested before the value is read. Unlike the raise check above, this one has no
  // exception for a fault: Present must give true even then.
  session.Require(outcome.result.kind() == host::Value::Kind::kBoolean && outcome.result.boolean(),
                  "Present gives true");
}

}  // namespace

void RootStep(CallSession& session, ByteScript& script) {
  std::string described;
  const host::Value plane = ReadStringArgument(script, described);
  // Noted before the call, so that the trace already names it if the call itself aborts.
  session.Note("Root(" + described + ")");
  CallOutcome outcome = session.Call([&] { return session.host().CallModule(kModule, "Root", {plane}); });
  session.RequireNothingRaised(outcome, "Root never raises");
  session.Require(outcome.faulted || !outcome.result.IsNil(), "Root finds the root in any plane");
  // NodeResult rejects any other kind of value first; a nil left by a fault is then ignored by
  // Keep.
  session.Keep(session.NodeResult(outcome), false);
}

void MatchingServicesStep(CallSession& session, ByteScript& script) {
  std::string described;
  const host::Value className = ReadStringArgument(script, described);
  session.Note("MatchingServices(" + described + ")");
  CallOutcome outcome =
      session.Call([&] { return session.host().CallModule(kModule, "MatchingServices", {className}); });
  session.RequireNothingRaised(outcome, "MatchingServices never raises");
  // Nil is accepted only when a fault fired in this call, and must leave here because KeepElements
  // aborts on anything but an array.
  if (outcome.result.IsNil()) {
    session.Require(outcome.faulted, "MatchingServices gives an array");
    return;
  }
  for (const host::ObjectRef& node : session.KeepElements(outcome.result)) {
    // A nil element is excused only by a fault in this same call; `faultedEarlier` does not count,
    // unlike in ChildStep.
    session.Require(outcome.faulted || node, "every matching service has a node");
  }
}

void PerformanceStatisticsStep(CallSession& session, ByteScript&) {
  session.Note("PerformanceStatistics");
  CallOutcome outcome = session.Call([&] { return session.host().CallModule(kModule, "PerformanceStatistics"); });
  session.RequireNothingRaised(outcome, "PerformanceStatistics never raises");
  const host::ObjectRef statistics = session.NodeResult(outcome);
  // A fault excuses no other class here. The nil test comes first, so ClassName is asked only
  // about an object.
  session.Require(!statistics || session.host().ClassName(statistics) == "Dictionary",
                  "PerformanceStatistics gives a Dictionary or nil");
  // The text is discarded; the call is made to read the dictionary's contents. The result goes
  // into no slot, since the slots hold nodes for the node steps.
  if (statistics) HostValueText(session.host(), statistics);
}

void ModuleRootStep(CallSession& session, ByteScript& script) {
  // One choice more than there are root methods: of the values 0 to 6, the last is Present. Byte 9
  // gives 2, PowerRoot; byte 13 gives 6, Present.
  const size_t choice = script.Byte() % (kRootMethodCount + 1);
  if (choice == kRootMethodCount) return PresentStep(session);
  const char* method = kRootMethods[choice];
  session.Note(method);
  CallOutcome outcome = session.Call([&] { return session.host().CallModule(kModule, method); });
  session.RequireNothingRaised(outcome, "the module's roots never raise");
  session.Require(outcome.faulted || !outcome.result.IsNil(), "the module's roots are found");
  session.Keep(session.NodeResult(outcome), false);
}

}  // namespace kzr::fuzz
