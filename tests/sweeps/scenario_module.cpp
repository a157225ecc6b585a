// The scenario's steps on the module IORegistryKZR: Present, the roots of every plane, the
// services matching a name and the accelerator's statistics.
#include <string>
#include <vector>

#include "strings/host_string.h"
#include "sweeps/scenario.h"

namespace sweeps {
namespace {

// Calls the plug-in's module through the host and records each answer under a readable place name.
// CallModule passes the call through the Observer; a node that comes back goes to RecordNode, with
// a Reading that sets how deep it is read, and a list of matches goes to RecordMatches. Nothing is
// kept here between calls: what was seen collects in the Observer.
constexpr const char* kModule = "IORegistryKZR";
constexpr const char* kWalkedRoots[] = {"ServiceRoot", "DeviceRoot", "USBRoot", "AudioRoot", "FirewireRoot"};

// Holds a maker rather than a Value, so the argument is created when its call is made and not
// during static initialization.
struct NamedArgument {
  const char* place;
  Value (*make)();
};

// The length 11 counts bytes: é is the single byte E9 here, while the registry names the class
// with the UTF-8 bytes C3 A9, so a match needs the encoding converted.
Value Latin1ClassName() {
  return Value::String(kzr::host::StringRef::Adopt(
      kzr::host::NewString("IOPCID\xE9vice", 11, kzr::host::kEncodingISOLatin1, false)));
}

// Root's planes and MatchingServices' class names, as host code passes them.
const NamedArgument kRootPlanes[] = {{"Root(IODeviceTree)", [] { return Value::Text("IODeviceTree"); }},
                                     {"Root(nil)", [] { return Value(); }}};
const NamedArgument kMatchedClasses[] = {{"match IOPCIDevice", [] { return Value::Text("IOPCIDevice"); }},
                                         {"match IOPCIDévice", Latin1ClassName},
                                         {"match IOAccelerator", [] { return Value::Text("IOAccelerator"); }},
                                         {"match nil", [] { return Value(); }}};

Value CallModule(Observer& seen, const std::string& place, const char* method, const std::vector<Value>& arguments = {}) {
  return seen.Call(place, [&] { return seen.host().CallModule(kModule, method, arguments); });
}


void RecordMatches(Observer& seen, const NamedArgument& className) {
  const Value matches = CallModule(seen, className.place, "MatchingServices", {className.make()});
  // nil and an empty list stay apart in the record, as "nil" and "count 0", and object() is read
  // only past this check.
  if (matches.IsNil()) return seen.Record(className.place, "nil");
  const std::vector<ObjectRef> nodes = seen.host().ArrayElements(matches.object());
  seen.RecordCount(className.place, static_cast<int64_t>(nodes.size()));
  for (size_t i = 0; i < nodes.size(); ++i) {
    RecordNode(seen, nodes[i], std::string(className.place) + "/" + std::to_string(i), Reading::kNameAndPath);
  }
}

}  // namespace

void RunModuleSteps(Observer& seen) {
  if (seen.host().FindRegisteredModule(kModule) == nullptr) return;
  seen.RecordResult("Present", CallModule(seen, "Present", "Present"));
  // The method name doubles as the place, so child 0 of the first root is recorded under
  // "ServiceRoot/0".
  for (const char* method : kWalkedRoots) RecordNode(seen, ObjectOf(CallModule(seen, method, method)), method, Reading::kWalk);
  RecordNode(seen, ObjectOf(CallModule(seen, "PowerRoot", "PowerRoot")), "PowerRoot", Reading::kMembers);
  for (const NamedArgument& plane : kRootPlanes) {
    RecordNode(seen, ObjectOf(CallModule(seen, plane.place, "Root", {plane.make()})), plane.place, Reading::kMembers);
  }
  for (const NamedArgument& className : kMatchedClasses) RecordMatches(seen, className);
  seen.RecordResult("PerformanceStatistics", CallModule(seen, "PerformanceStatistics", "PerformanceStatistics"));
}

}  // namespace sweeps
