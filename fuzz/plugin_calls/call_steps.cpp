// The opcode table of plugin_calls_fuzz scripts: opcode n runs kSteps[n modulo its size].
#include "plugin_calls/call_steps.h"

namespace kzr::fuzz {
namespace {

void (*const kSteps[])(CallSession&, ByteScript&) = {
    RootStep,          // 0
    MatchingServicesStep,  // 1
    ModuleRootStep,    // 2
    ChildStep,         // 3
    ListStep,          // 4
    PropertyStep,      // 5
    PropertyListStep,  // 6
    DropStep,          // 7
    NewNodeStep,       // 8
    FaultStep,         // 9
    PerformanceStatisticsStep,  // 10
    NewDriveStatisticsStep,     // 11
    DriveStep,                  // 12
};

}  // namespace

void RunStep(CallSession& session, ByteScript& script) {
  kSteps[script.Byte() % (sizeof kSteps / sizeof kSteps[0])](session, script);
}

}  // namespace kzr::fuzz
