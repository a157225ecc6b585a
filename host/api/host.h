// The host as host code, tests, tools and benchmarks use it. A Host loads a fresh copy of the
// plug-in and hands it the resolver; the newest Host is the active one, whose entry points the
// resolver gives out. Through it host code creates instances, calls module methods and class
// members by their declarations, reads properties and arrays, and sees raised exceptions.
//
//   Host host({.version = 2019.1});
//   Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
//   Value child = host.CallMethod(root.object(), "Child", {Value::Integer(3)});
//   std::string name = host.GetProperty(child.object(), "Name").text();
#ifndef KZR_HOST_API_HOST_H
#define KZR_HOST_API_HOST_H

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/host_config.h"
#include "api/refs.h"
#include "api/value.h"
#include "entries/entry_books.h"
#include "host_state.h"
#include "registration/registered_tables.h"

namespace kzr::host {

class Host {
 public:
  // Throws std::runtime_error when the plug-in cannot be loaded.
  explicit Host(HostConfig config = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Active();
  // Makes this Host the active one again, for programs that keep one Host per configuration
  // and switch between them; the entry books go on as they stand.
  void Activate();
  const HostConfig& config() const { return state_->config; }
  const DefinitionLayout& layout() const;  // the layout this host reads definitions in

  // What the plug-in registered, in order.
  const std::vector<RegistrationEvent>& Registrations() const { return state_->registrations; }
  std::vector<int32_t> ReportedVersions() const;
  const std::vector<std::shared_ptr<const RegisteredClass>>& RegisteredClasses() const {
    return state_->registeredClasses;
  }
  const std::vector<std::shared_ptr<const RegisteredModule>>& RegisteredModules() const {
    return state_->registeredModules;
  }
  const RegisteredClass* FindRegisteredClass(std::string_view name) const;
  const RegisteredModule* FindRegisteredModule(std::string_view name) const;

  // Host code. Each throws std::invalid_argument for an unknown member, arguments that do not
  // match its declaration, or an object that is not live.
  ObjectRef NewInstance(std::string_view className);  // nil for an unknown class
  Value CallModule(std::string_view module, std::string_view method, const std::vector<Value>& arguments = {});
  Value CallMethod(const ObjectRef& object, std::string_view method, const std::vector<Value>& arguments = {});
  Value GetProperty(const ObjectRef& object, std::string_view property);
  void SetProperty(const ObjectRef& object, std::string_view property, const Value& value);
  std::string ClassName(const ObjectRef& object) const;             // "" for nil
  // Each element with a lock of its own; throws for a non-array.
  std::vector<ObjectRef> ArrayElements(const ObjectRef& array) const;
  // `array(index) = element`: the array locks `element` (nil allowed) and unlocks what the slot
  // held. Throws std::invalid_argument for a non-array or an index outside it.
  void SetArrayElement(const ObjectRef& array, int32_t index, const ObjectRef& element);
  // `array.Insert(index, element)`: the elements from `index` on move up one; the array locks
  // `element`. Throws std::invalid_argument for a non-array or an index past its end.
  void InsertArrayElement(const ObjectRef& array, int32_t index, const ObjectRef& element);
  // What a Variant holds: its kind and value (a String Variant's string with a lock of the
  // Value's own). Throws std::invalid_argument for anything but a Variant.
  Value VariantValue(const ObjectRef& variant) const;
  // A Dictionary's pairs in the order of their first assignment, each key and value with a lock
  // of its own (nil keys and values as null references). Throws for anything but a Dictionary.
  std::vector<std::pair<ObjectRef, ObjectRef>> DictionaryPairs(const ObjectRef& dictionary) const;
  // A copy of a MemoryBlock's bytes. Throws for anything but a MemoryBlock.
  std::vector<uint8_t> MemoryBlockBytes(const ObjectRef& block) const;

  // Raised exceptions as host code saw them, oldest first.
  const std::vector<RaisedException>& Exceptions() const { return state_->exceptions; }
  std::vector<RaisedException> TakeExceptions();

  // Every call of a property setter entry since RecordSetterCalls (none before: the record is
  // kept only for host code that asks for it), oldest first, nil values included.
  void RecordSetterCalls() { state_->recordingSetterCalls = true; }
  const std::vector<SetterCall>& SetterCalls() const { return state_->setterCalls; }
  std::vector<SetterCall> TakeSetterCalls();

  // The entry books (reset when a Host is made).
  void* Resolve(const char* name) const;  // as a plug-in asks: counted as a lookup
  // Calls of an entry point, or of a procedure or method the host hands out by the name it is
  // booked under ("ObjectArraySet", "Dictionary.Value", "Date.Constructor").
  int CallCount(const std::string& entry) const;
  // "REALLoadObjectMethod" lookups made on this object since it was made, found or not.
  int MethodLookupCount(const ObjectRef& object) const;
  int LookupCount(const std::string& name) const;
  int TotalLookupCount() const;
  void FailCall(const std::string& entry, int nth);
  // The nth call of the entry throws what `thrower` throws, out of the entry into the plug-in.
  void ThrowFromCall(const std::string& entry, int nth, std::function<void()> thrower);
  int InjectedFaultCount() const;
  // Logs every entry call from now on, in order, with the object or string it is about, until
  // the log is taken.
  void StartCallLog();
  std::vector<EntryCall> TakeCallLog();

 private:
  void Deactivate();
  const RegisteredClass& MembersOf(const ObjectRef& object) const;

  std::unique_ptr<HostState> state_;
};

}  // namespace kzr::host

#endif
