// Arming and disarming the faults a script may ask for: any I/O Kit call, the host entries that
// make nodes, arrays and strings or read text, and the CF functions on the way of a path. Lock
// and unlock entries are left out: a real host never fails them.
#include <CFStandIn.h>
#include <IOKitStandIn.h>

#include <string>

#include "plugin_calls/call_steps.h"

namespace kzr::fuzz {
namespace {

constexpr const char* kHostEntries[] = {"PluginNewInstance", "RuntimeArrayCreateSingleDimBoundedArray",
                                        "REALBuildString",   "REALBuildStringWithEncoding",
                                        "REALConvertString", "PluginGetStringData"};
constexpr const char* kCFFunctions[] = {"CFStringGetCString", "CFStringCreateWithCString",
                                        "CFDictionaryCreateMutableCopy"};
constexpr size_t kHostEntryCount = sizeof kHostEntries / sizeof kHostEntries[0];
constexpr size_t kCFFunctionCount = sizeof kCFFunctions / sizeof kCFFunctions[0];

}  // namespace

void FaultStep(CallSession& session, ByteScript& script) {
  const size_t choice = script.Byte() % (1 + kHostEntryCount + kCFFunctionCount);
  const int nth = 1 + script.Byte() % 16;
  std::string failing;
  if (choice == 0) {
    failing = "any I/O Kit call";
    iokit::FailCall(iokit::kAnyIOKitCall, nth);
  } else if (choice <= kHostEntryCount) {
    failing = kHostEntries[choice - 1];
    session.host().FailCall(failing, nth);
  } else {
    failing = kCFFunctions[choice - 1 - kHostEntryCount];
    cf::FailCall(failing.c_str(), nth);
  }
  session.Note("fail call " + std::to_string(nth) + " from now of " + failing);
}

void DisarmFaults(host::Host& host) {
  iokit::ClearFaults();
  cf::ClearFaults();
  for (const char* entry : kHostEntries) host.FailCall(entry, 0);
}

}  // namespace kzr::fuzz
