// Defining the host's own classes (exceptions, arrays, sibling wrappers, values, FolderItems) in
// the active state: a name, instance data, constructor and destructor, properties that the host
// keeps in instance words or answers through getters of its own (read-only then), and methods
// that "REALLoadObjectMethod" finds and host code calls by their declarations.
#ifndef KZR_HOST_OBJECTS_HOST_CLASSES_H
#define KZR_HOST_OBJECTS_HOST_CLASSES_H

#include <cstdint>
#include <initializer_list>
#include <vector>
#include <memory>

#include "host_state.h"
#include "objects/host_class.h"

namespace kzr::host {

struct HostPropertySpec {
  const char* name;
  const char* type;  // "String", "Integer", ...
  uint32_t offset;   // in the instance data; the getter's parameter when it has one
  void* getter = nullptr;  // cdecl (instance, parameter); null: the host reads the instance word
};

struct HostClassDescription {
  const char* name;
  ClassKind kind;
  uint32_t dataSize;
  InstanceHook constructor;
  InstanceHook destructor;
};

// Adds the class to `state`, replacing one of the same name; a class that the configuration
// names among its missing classes is not added (null then).
std::shared_ptr<HostClass> AddHostClass(HostState& state, const HostClassDescription& description,
                                        std::initializer_list<HostPropertySpec> properties = {},
                                        std::vector<HostMethod> methods = {});

}  // namespace kzr::host

#endif
