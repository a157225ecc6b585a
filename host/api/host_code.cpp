// What host code does through a Host: create instances, call members, read and write
// properties, look at arrays.
#include <stdexcept>
#include <string>

#include "api/host.h"
#include "arrays/object_array.h"
#include "calls/member_call.h"
#include "objects/object_books.h"
#include "values/dictionary.h"
#include "values/memory_block.h"
#include "values/variant.h"

namespace kzr::host {
namespace {

[[noreturn]] void Unknown(const std::string& what, std::string_view name) {
  throw std::invalid_argument(what + " " + std::string(name) + " is unknown");
}

}  // namespace

// Every member call and property access resolves its object here first, so a nil or dead reference
// throws before a member is looked up. A live object whose class has no registration throws as
// well, which keeps the final dereference from meeting null.
const RegisteredClass& Host::MembersOf(const ObjectRef& object) const {
  const HostClass* hostClass = ClassOf(object.get());
  if (hostClass == nullptr) throw std::invalid_argument("not a live host object");
  if (!hostClass->registration) Unknown("the members of class", hostClass->name);
  return *hostClass->registration;
}

// Returns a new instance that the reference owns.
ObjectRef Host::NewInstance(std::string_view className) {
  return ObjectRef::Adopt(CreateObject(FindHostClassNamed(className)));
}

Value Host::CallModule(std::string_view module, std::string_view method, const std::vector<Value>& arguments) {
  const RegisteredModule* found = FindRegisteredModule(module);
  if (found == nullptr) Unknown("module", module);
  // The argument count goes into the lookup with the name, so a failed match on either ends in the
  // same "unknown" exception.
  const RegisteredMethod* member = FindMethod(found->methods, method, arguments.size());
  if (member == nullptr) Unknown("method", method);
  // A module method has no instance, so null stands where CallMethod passes its object.
  return CallMethodFunction(*member, nullptr, arguments);
}

Value Host::CallMethod(const ObjectRef& object, std::string_view method, const std::vector<Value>& arguments) {
  const RegisteredMethod* member = FindMethod(MembersOf(object).methods, method, arguments.size());
  if (member == nullptr) Unknown("method", method);
  return CallMethodFunction(*member, object.get(), arguments);
}

Value Host::GetProperty(const ObjectRef& object, std::string_view property) {
  const RegisteredProperty* member = FindProperty(MembersOf(object).properties, property);
  if (member == nullptr) Unknown("property", property);
  return GetPropertyValue(*member, object.get());
}

void Host::SetProperty(const ObjectRef& object, std::string_view property, const Value& value) {
  const RegisteredProperty* member = FindProperty(MembersOf(object).properties, property);
  if (member == nullptr) Unknown("property", property);
  SetPropertyValue(*member, object.get(), value);
}

// Unlike the member calls, this does not throw for an object that is not live; it gives the empty
// string, as for nil.
std::string Host::ClassName(const ObjectRef& object) const {
  const HostClass* hostClass = ClassOf(object.get());
  return hostClass != nullptr ? hostClass->name : std::string();
}

std::vector<ObjectRef> Host::ArrayElements(const ObjectRef& array) const {
  if (!IsObjectArray(array.get())) throw std::invalid_argument("not a host array");
  std::vector<ObjectRef> elements;
  // ArrayElementAt returns the pointer without a lock, so Share must take one; Adopt would later
  // drop the array's own. Nil elements stay in the result as null references, so positions match
  // array indexes.
  for (int32_t i = 0; i < ArrayCount(array.get()); ++i) elements.push_back(ObjectRef::Share(ArrayElementAt(array.get(), i)));
  return elements;
}

void Host::InsertArrayElement(const ObjectRef& array, int32_t index, const ObjectRef& element) {
  if (!IsObjectArray(array.get())) throw std::invalid_argument("not a host array");
  // An index equal to the count appends: an array of 3 takes 0 to 3, and 4 throws. Without this
  // check the array code would only report misuse and leave the array unchanged.
  if (index < 0 || index > ArrayCount(array.get())) throw std::invalid_argument("index past the end of the host array");
  // The qualifier is needed because the unqualified name would find this member instead of the
  // free function.
  host::InsertArrayElement(array.get(), index, element.get(), "host code");
}

void Host::SetArrayElement(const ObjectRef& array, int32_t index, const ObjectRef& element) {
  if (!IsObjectArray(array.get())) throw std::invalid_argument("not a host array");
  // The slot must already exist, so an array of 3 takes 0 to 2 and an empty one takes no index.
  if (index < 0 || index >= ArrayCount(array.get())) throw std::invalid_argument("index outside the host array");
  // Here the element comes before the index, the reverse of insertion. The new element is locked
  // before the old one is unlocked, so storing the same object again cannot destroy it midway.
  host::SetArrayElement(array.get(), element.get(), index, "host code");
}

Value Host::VariantValue(const ObjectRef& variant) const {
  if (!IsVariant(variant.get())) throw std::invalid_argument("not a Variant");
  return VariantValueOf(variant.get());
}

std::vector<std::pair<ObjectRef, ObjectRef>> Host::DictionaryPairs(const ObjectRef& dictionary) const {
  if (!IsDictionary(dictionary.get())) throw std::invalid_argument("not a Dictionary");
  std::vector<std::pair<ObjectRef, ObjectRef>> pairs;
  for (const auto& [key, value] : DictionaryPairsOf(dictionary.get())) {
    // The references take their own locks, so the returned pairs keep their objects alive whatever
    // later happens to the dictionary.
    pairs.emplace_back(ObjectRef::Share(key), ObjectRef::Share(value));
  }
  return pairs;
}

std::vector<uint8_t> Host::MemoryBlockBytes(const ObjectRef& block) const {
  if (!IsMemoryBlock(block.get())) throw std::invalid_argument("not a MemoryBlock");
  return MemoryBlockBytesOf(block.get());
}

}  // namespace kzr::host
