// The host's own classes, described with the same registered members as plug-in classes.
#include "objects/host_classes.h"

#include "registration/registered_tables.h"

namespace kzr::host {

std::shared_ptr<HostClass> AddHostClass(HostState& state, const HostClassSpec& spec,
                                        std::initializer_list<HostPropertySpec> properties) {
  auto members = std::make_shared<RegisteredClass>();
  members->name = spec.name;
  members->dataSize = spec.dataSize;
  for (const HostPropertySpec& property : properties) {
    RegisteredProperty entry;
    entry.name = property.name;
    entry.type = property.type;
    entry.getter = kStandardAccessorWord;
    entry.setter = kStandardAccessorWord;
    entry.parameter = property.offset;
    members->properties.push_back(entry);
  }
  auto hostClass = std::make_shared<HostClass>(
      HostClass{spec.name, spec.kind, spec.dataSize, spec.constructor, spec.destructor, std::move(members)});
  state.classes[spec.name] = hostClass;
  return hostClass;
}

}  // namespace kzr::host
