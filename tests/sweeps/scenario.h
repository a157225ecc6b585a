// The sweeps' scenario: everything host code can do with the plug-in, once, over the registry of
// scenario_registry.h, recorded place by place (observations.h):
// - the module: Present; the root of every plane, walked (ServiceRoot, DeviceRoot, USBRoot,
//   AudioRoot, FirewireRoot) or read (PowerRoot, Root of a plane named by host code, Root(nil));
//   MatchingServices of an ASCII name, of a name in ISO Latin-1 that is not ASCII, of the
//   accelerators and of nil, and the Name and Path of each match; PerformanceStatistics;
// - every node of a walk or root: its eight properties, Child of every index from -1 to one past
//   the last, Children, Parents, Properties and CFProperties, and a node host code made itself,
//   which has no entry;
// - two drive statistics walks: NextDrive to the end and past it, Reset, the thirteen statistics
//   keys, their "Handle"s read and swapped, "Close", then both destroyed.
// A module or class that the host did not register is left out, as host code could not call it.
#ifndef KZR_TESTS_SWEEPS_SCENARIO_H
#define KZR_TESTS_SWEEPS_SCENARIO_H

#include "sweeps/observations.h"

namespace sweeps {

// Runs the scenario on `host` and returns what host code saw; every reference it took is given
// up before it returns.
Observations RunScenario(Host& host);

// The parts of the scenario, each recording into `seen`.
void RunModuleSteps(Observer& seen);
void RunHostMadeNodeSteps(Observer& seen);
void RunDriveStatisticsSteps(Observer& seen);

// How much of a node the scenario reads.
enum class Reading {
  kNameAndPath,  // a match of MatchingServices, whose members the walk reads
  kMembers,      // every member
  kWalk,         // every member, then each child walked in turn
};

// Records "node" or "nil" at `place` and what `reading` says of `node` under it.
void RecordNode(Observer& seen, const ObjectRef& node, const std::string& place, Reading reading);

}  // namespace sweeps

#endif
