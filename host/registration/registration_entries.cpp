// "RegisterPluginVersion", "PluginRegisterClass" and "PluginRegisterModule": the host reads each
// definition in the layout its version implies, records it in order, makes a class of each
// class definition and writes the class's own instance data offset into its word 4.
#include <memory>

#include "entries/entry_tables.h"
#include "misuse.h"
#include "registration/registered_tables.h"

namespace kzr::host {
namespace {

void RegisterPluginVersionEntry(int32_t structureVersion) {
  HostState* state = ActiveHostState();
  if (EnterCall("RegisterPluginVersion") || state == nullptr) return;
  state->registrations.push_back({RegistrationEvent::Kind::kVersion, structureVersion, {}});
}

// A class of its own instance data offset, one no class registered before it in `state` has.
std::shared_ptr<HostClass> ClassOfDefinition(const HostState& state, const std::shared_ptr<const RegisteredClass>& read) {
  auto hostClass = std::make_shared<HostClass>();
  hostClass->name = read->name;
  hostClass->dataSize = read->dataSize;
  hostClass->dataOffset = PluginClassDataOffset(state.registeredClasses.size());
  hostClass->constructor = reinterpret_cast<InstanceHook>(static_cast<uintptr_t>(read->constructor));
  hostClass->destructor = reinterpret_cast<InstanceHook>(static_cast<uintptr_t>(read->destructor));
  hostClass->registration = read;
  return hostClass;
}

// The active state when a definition is to be registered: the call not failed, a host active
// and the definition not null (reported).
HostState* StateForDefinition(const char* entry, const uint32_t* definition) {
  HostState* state = ActiveHostState();
  if (EnterCall(entry) || state == nullptr) return nullptr;
  if (definition == nullptr) ReportHostMisuse(entry, definition, "is a null definition");
  return definition != nullptr ? state : nullptr;
}

void RegisterClassEntry(uint32_t* definition) {
  HostState* state = StateForDefinition("PluginRegisterClass", definition);
  if (state == nullptr) return;
  auto read = std::make_shared<const RegisteredClass>(
      ReadClassDefinition(definition, LayoutForHostVersion(ActiveHostVersion())));
  std::shared_ptr<HostClass> hostClass = ClassOfDefinition(*state, read);
  definition[kClassDataOffset] = hostClass->dataOffset;
  state->classes[read->name] = hostClass;
  state->registeredClasses.push_back(read);
  state->registrations.push_back({RegistrationEvent::Kind::kClass, 0, read->name});
}

void RegisterModuleEntry(uint32_t* definition) {
  HostState* state = StateForDefinition("PluginRegisterModule", definition);
  if (state == nullptr) return;
  auto read = std::make_shared<const RegisteredModule>(
      ReadModuleDefinition(definition, LayoutForHostVersion(ActiveHostVersion())));
  state->registeredModules.push_back(read);
  state->registrations.push_back({RegistrationEvent::Kind::kModule, 0, read->name});
}

}  // namespace

const EntryPoint kRegistrationEntryPoints[] = {
    {"RegisterPluginVersion", reinterpret_cast<void*>(&RegisterPluginVersionEntry)},
    {"PluginRegisterClass", reinterpret_cast<void*>(&RegisterClassEntry)},
    {"PluginRegisterModule", reinterpret_cast<void*>(&RegisterModuleEntry)},
};
const size_t kRegistrationEntryPointCount = sizeof kRegistrationEntryPoints / sizeof kRegistrationEntryPoints[0];

}  // namespace kzr::host
