// The host's own classes, described with the same registered members as plug-in classes.
#include "objects/host_classes.h"

#include "registration/registered_tables.h"

namespace kzr::host {

std::shared_ptr<HostClass> AddHostClass(HostState& state, const HostClassDescription& description,
                                        std::initializer_list<HostPropertySpec> properties,
                                        std::vector<HostMethod> methods) {
  if (state.config.missingClasses.count(description.name) != 0) return nullptr;
  auto members = std::make_shared<RegisteredClass>();
  members->name = description.name;
  members->dataSize = description.dataSize;
  for (const HostPropertySpec& property : properties) {
    RegisteredProperty entry;
    entry.name = property.name;
    entry.type = property.type;
    // Accessors are kept as 32-bit words, so a getter's address has to fit in 32 bits.
    uint32_t getter = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(property.getter));
    // A getter makes the property read-only: "Exists" gets its getter's address and setter 0,
    // while "ErrorNumber", which has none, gets the standard accessor word for both and its offset
    // as the parameter.
    entry.getter = property.getter != nullptr ? getter : kStandardAccessorWord;
    entry.setter = property.getter != nullptr ? 0 : kStandardAccessorWord;
    entry.parameter = property.offset;
    members->properties.push_back(entry);
  }
  for (const HostMethod& method : methods) {
    RegisteredMethod entry;
    entry.function = method.function;
    entry.declaration = method.declaration;
    entry.parsed = ParseDeclaration(method.declaration);
    members->methods.push_back(entry);
  }
  // The values follow the field order of HostClass, and the fields after the methods keep their
  // defaults. Both moves must come after the loops above, which still fill the members and read
  // the methods.
  auto hostClass = std::make_shared<HostClass>(HostClass{description.name, description.kind,
                                                         description.dataSize, kObjectHeaderSize, description.constructor,
                                                         description.destructor, std::move(members), std::move(methods)});
  // Assigning to an existing name replaces the pointer inside the same map element, so entries of
  // classByNameAddress that point to that element lead to the new class.
  state.classes[description.name] = hostClass;
  return hostClass;
}

}  // namespace kzr::host
