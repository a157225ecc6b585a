// The scenario as one run: the module, a node of host code's own, the drive statistics walks.
// Host code stops a part where the host refuses a call (an object it destroyed under the plug-in,
// on a host that cannot keep its books); the part is recorded as stopped and the next goes on.
#include "sweeps/scenario.h"

#include <exception>

namespace sweeps {
namespace {

void RunPart(Observer& seen, const char* part, void (*steps)(Observer&)) {
  try {
    steps(seen);
  } catch (const std::exception& refused) {
    seen.Record(std::string(part) + " stopped", refused.what());
  }
}

}  // namespace

Observations RunScenario(Host& host) {
  Observer seen(host);
  RunPart(seen, "module", RunModuleSteps);
  RunPart(seen, "host-made node", RunHostMadeNodeSteps);
  RunPart(seen, "drive statistics", RunDriveStatisticsSteps);
  host.TakeExceptions();
  return seen.seen();
}

}  // namespace sweeps
