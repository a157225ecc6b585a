// The host's own classes, described with the same registered members as plug-in classes; the
// methods that the configuration says the host lacks are left out.
#include "objects/host_classes.h"

#include <optional>
#include <vector>

#include "calls/declaration.h"
#include "registration/registered_tables.h"

namespace kzr::host {
namespace {

// The methods of `className` that the host of `config` has ("Date.Constructor" may be missing).
std::vector<HostMethod> MethodsPresent(const HostConfig& config, const char* className,
                                       std::initializer_list<HostMethod> methods) {
  std::vector<HostMethod> present;
  for (const HostMethod& method : methods) {
    const std::optional<Declaration> declaration = ParseDeclaration(method.declaration);
    if (declaration && config.missingMethods.count(std::string(className) + "." + declaration->name) == 0) {
      present.push_back(method);
    }
  }
  return present;
}

}  // namespace

std::shared_ptr<HostClass> AddHostClass(HostState& state, const HostClassDescription& description,
                                        std::initializer_list<HostPropertySpec> properties,
                                        std::initializer_list<HostMethod> methods) {
  if (state.config.missingClasses.count(description.name) != 0) return nullptr;
  auto members = std::make_shared<RegisteredClass>();
  members->name = description.name;
  members->dataSize = description.dataSize;
  for (const HostPropertySpec& property : properties) {
    RegisteredProperty entry;
    entry.name = property.name;
    entry.type = property.type;
    uint32_t getter = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(property.getter));
    entry.getter = property.getter != nullptr ? getter : kStandardAccessorWord;
    entry.setter = property.getter != nullptr ? 0 : kStandardAccessorWord;
    entry.parameter = property.offset;
    members->properties.push_back(entry);
  }
  auto hostClass = std::make_shared<HostClass>(HostClass{description.name, description.kind,
                                                         description.dataSize, kObjectHeaderSize, description.constructor,
                                                         description.destructor, std::move(members),
                                                         MethodsPresent(state.config, description.name, methods)});
  state.classes[description.name] = hostClass;
  return hostClass;
}

}  // namespace kzr::host
