// The steps of a plugin_calls_fuzz script. Each step reads its operands from the script, makes
// its calls through the session and holds the answers to the plug-in's rules. A step on an
// empty slot reads its operands and does nothing.
#ifndef KZR_FUZZ_PLUGIN_CALLS_CALL_STEPS_H
#define KZR_FUZZ_PLUGIN_CALLS_CALL_STEPS_H

#include "plugin_calls/byte_script.h"
#include "plugin_calls/call_session.h"

namespace kzr::fuzz {

// Reads one opcode byte and runs the step it names (the opcode modulo the number of steps).
void RunStep(CallSession& session, ByteScript& script);

// Module steps. Root: a string argument. MatchingServices: a string argument. ModuleRoot: a
// byte choosing ServiceRoot, DeviceRoot, PowerRoot, AudioRoot, FirewireRoot, USBRoot or Present.
void RootStep(CallSession& session, ByteScript& script);
void MatchingServicesStep(CallSession& session, ByteScript& script);
void ModuleRootStep(CallSession& session, ByteScript& script);

// Node steps, each with a slot byte first. Child: a 32-bit index. List: a byte choosing Children
// or Parents. Property: a byte choosing one of the eight properties. PropertyList: a byte
// choosing Properties or CFProperties, whose value is then read through to its last element.
// Drop: nothing more. NewNode: no slot byte; host code makes a node of its own.
void ChildStep(CallSession& session, ByteScript& script);
void ListStep(CallSession& session, ByteScript& script);
void PropertyStep(CallSession& session, ByteScript& script);
void PropertyListStep(CallSession& session, ByteScript& script);
void DropStep(CallSession& session, ByteScript& script);
void NewNodeStep(CallSession& session, ByteScript& script);

// PerformanceStatistics: no operands; a Dictionary or nil, nothing raised.
void PerformanceStatisticsStep(CallSession& session, ByteScript& script);

// Drive statistics steps. NewDriveStatistics: a drive slot byte; host code makes an instance.
// Drive: a drive slot byte and a byte choosing NextDrive, Reset, "Close", a statistics key (one
// byte more choosing which), the two instances' "Handle"s swapped, the "Handle" taken by host
// code, or the instance dropped.
void NewDriveStatisticsStep(CallSession& session, ByteScript& script);
void DriveStep(CallSession& session, ByteScript& script);

// Fault: a byte choosing what fails (any I/O Kit call, a host entry, a CF function) and a byte
// choosing which call from now fails (1 to 16).
void FaultStep(CallSession& session, ByteScript& script);
// Disarms every fault that FaultStep can arm.
void DisarmFaults(host::Host& host);

}  // namespace kzr::fuzz

#endif
