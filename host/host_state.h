// The state of the active Host that its entry points work on: its configuration, its entry
// table, its classes, what the plug-in registered and the exceptions raised since they were
// last taken. Entry points called while no Host is active give their neutral results.
#ifndef KZR_HOST_HOST_STATE_H
#define KZR_HOST_HOST_STATE_H

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <standin/address_map.h>

#include "api/host_config.h"
#include "objects/host_class.h"

namespace kzr::host {

struct RegisteredClass;
struct RegisteredModule;

struct RegistrationEvent {
  enum class Kind { kVersion, kClass, kModule };
  Kind kind;
  int32_t structureVersion;  // kVersion: the version reported
  std::string name;          // kClass, kModule
};

// What host code sees of a raised exception.
struct RaisedException {
  std::string className;
  std::optional<std::string> message;  // the bytes of "Message", none when it is nil
  int32_t errorNumber = 0;
  std::optional<uint32_t> messageEncoding;  // the encoding "Message" is tagged with, none when it is nil
};

// One call of "REALSetPropValueString", "REALSetPropValueInteger" or "REALSetPropValueInt" as the
// host received it, whether or not it set anything.
struct SetterCall {
  std::string entry;
  std::string className;            // of the object; "" when it is not a live object
  std::string property;             // "" for a null name
  std::optional<std::string> text;  // the String setter's value, its bytes; none for nil
  int32_t integer = 0;              // the Integer setters' value
  std::optional<uint32_t> textEncoding;  // the encoding the String setter's value is tagged with
};

struct HostState {
  HostConfig config;
  std::map<std::string, void*> entries;
  std::unordered_map<std::string, std::shared_ptr<HostClass>, TextHash, std::equal_to<>> classes;
  // The class last found for the address of a name (mostly a string literal of the host's or the
  // plug-in's), its text compared before it is used; classes never leave `classes`. Names passed
  // at ever new addresses would fill it, so it is emptied when it holds kMostClassNameAddresses.
  standin::AddressMap<const std::pair<const std::string, std::shared_ptr<HostClass>>*> classByNameAddress;
  std::vector<std::shared_ptr<const RegisteredClass>> registeredClasses;
  std::vector<std::shared_ptr<const RegisteredModule>> registeredModules;
  std::vector<RegistrationEvent> registrations;
  std::vector<RaisedException> exceptions;
  bool recordingSetterCalls = false;  // set by Host::RecordSetterCalls
  std::vector<SetterCall> setterCalls;
  std::unordered_map<uint32_t, int> methodLookups;  // "REALLoadObjectMethod" calls per object serial
};

HostState* ActiveHostState();
// Makes `state` (null: none) the active one; the stand-ins keep the books it asks for.
void SetActiveHostState(HostState* state);

// The version the active host reports, 0.0 when it reports none or no host is active.
double ActiveHostVersion();

// Whether the active host's built strings end in a zero byte; false when no host is active.
bool BuiltStringsEndInZero();

// The class of that name in the active host, or null. The first finds it by the name's address
// when it can (for names the plug-in and the host pass as literals); the second by its text alone.
const std::shared_ptr<HostClass>& FindHostClass(const char* name);
const std::shared_ptr<HostClass>& FindHostClassNamed(std::string_view name);

inline constexpr size_t kMostClassNameAddresses = 256;

}  // namespace kzr::host

#endif
