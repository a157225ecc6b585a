// Making a Host: its entries and own classes, then the plug-in loaded and entered; and what
// the Host tells of registration and its entry books.
#include "api/host.h"

#include "api/plugin_loader.h"
#include "arrays/object_array.h"
#include "entries/entry_books.h"
#include "entries/entry_tables.h"
#include "exceptions/exception_classes.h"
#include "folderitems/folder_item_class.h"
#include "objects/object_books.h"
#include "siblings/sibling_classes.h"
#include "values/date.h"
#include "values/dictionary.h"
#include "values/memory_block.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

// Builds a host in a fixed order: entries, its own classes, activation, then the plug-in's main
// function, which gets a resolver that finds entries by name. At most one host is active; this
// pointer and the active HostState are set and cleared together, so a caller switching between
// hosts activates the one it wants first. Registrations, exceptions and setter calls are read back
// from the host's own state.
Host* gActiveHost = nullptr;

// Returns the first match in list order, or null; the pointer is borrowed from the list's
// shared_ptr, so it must not outlive that ownership.
template <typename Registered>
const Registered* FindByName(const std::vector<std::shared_ptr<const Registered>>& all, std::string_view name) {
  for (const auto& registered : all) {
    if (SameName(registered->name, name)) return registered.get();
  }
  return nullptr;
}

// What `kept` held, leaving it empty.
template <typename Record>
std::vector<Record> Taken(std::vector<Record>& kept) {
  std::vector<Record> taken;
  taken.swap(kept);
  return taken;
}

}  // namespace

Host::Host(HostConfig config) : state_(std::make_unique<HostState>()) {
  state_->config = std::move(config);
  InstallEntries(*state_);
  AddExceptionClasses(*state_);
  AddArrayClass(*state_);
  AddSiblingClasses(*state_);
  AddFolderItemClass(*state_);
  AddVariantClass(*state_);
  AddDictionaryClass(*state_);
  AddDateClass(*state_);
  AddMemoryBlockClass(*state_);
  Activate();
  ResetEntryBooks();
  if (!state_->config.loadPlugin) return;
  PluginMainFunction pluginMain = nullptr;
  try {
    pluginMain = LoadPluginCopy(PluginPath(state_->config.chosenPluginPath, state_->config.pluginPath));
  } catch (...) {
    Deactivate();
    throw;
  }
  pluginMain(state_->config.nullResolver ? nullptr : &ResolveHostEntry);
}

Host::~Host() { Deactivate(); }

void Host::Deactivate() {
  // With A made before B, destroying A leaves B active; destroying B leaves no host active, even
  // if A still exists, until Activate is called.
  if (gActiveHost != this) return;
  gActiveHost = nullptr;
  SetActiveHostState(nullptr);
}

Host* Host::Active() { return gActiveHost; }

void Host::Activate() {
  SetActiveHostState(state_.get());
  gActiveHost = this;
}

const DefinitionLayout& Host::layout() const {
  // A host without a version counts as 0.0, below kWideLayoutHostVersion.
  return LayoutForHostVersion(state_->config.version ? *state_->config.version : 0.0);
}

std::vector<int32_t> Host::ReportedVersions() const {
  std::vector<int32_t> versions;
  for (const RegistrationEvent& event : state_->registrations) {
    // Other kinds of registration are skipped; versions come out in recorded order, repeats
    // included.
    if (event.kind == RegistrationEvent::Kind::kVersion) versions.push_back(event.structureVersion);
  }
  return versions;
}

const RegisteredClass* Host::FindRegisteredClass(std::string_view name) const {
  return FindByName(state_->registeredClasses, name);
}

const RegisteredModule* Host::FindRegisteredModule(std::string_view name) const {
  return FindByName(state_->registeredModules, name);
}

std::vector<RaisedException> Host::TakeExceptions() { return Taken(state_->exceptions); }

std::vector<SetterCall> Host::TakeSetterCalls() { return Taken(state_->setterCalls); }

void* Host::Resolve(const char* name) const { return ResolveHostEntry(name); }

int Host::MethodLookupCount(const ObjectRef& object) const {
  auto found = state_->methodLookups.find(ObjectSerial(object.get()));
  return object && found != state_->methodLookups.end() ? found->second : 0;
}

// This and the entry calls below pass no host, so the answer does not depend on which Host is
// asked.
int Host::CallCount(const std::string& entry) const { return EntryCallCount(entry); }

int Host::LookupCount(const std::string& name) const { return EntryLookupCount(name); }

int Host::TotalLookupCount() const { return TotalEntryLookupCount(); }

void Host::FailCall(const std::string& entry, int nth) { FailEntryCall(entry, nth); }

void Host::ThrowFromCall(const std::string& entry, int nth, std::function<void()> thrower) {
  ThrowFromEntryCall(entry, nth, std::move(thrower));
}

int Host::InjectedFaultCount() const { return InjectedEntryFaultCount(); }

void Host::StartCallLog() { StartEntryCallLog(); }

std::vector<EntryCall> Host::TakeCallLog() { return TakeEntryCallLog(); }

}  // namespace kzr::host
