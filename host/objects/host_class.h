// A class the host can make instances of: a plug-in class registered through "PluginRegisterClass"
// or one of the host's own (exceptions, arrays, sibling wrappers, Variants, "Dictionary", "Date",
// MemoryBlocks, FolderItems). Instances share the class
// through the object books, so a class outlives the Host that registered it while instances live.
#ifndef KZR_HOST_OBJECTS_HOST_CLASS_H
#define KZR_HOST_OBJECTS_HOST_CLASS_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "abi/object_layout.h"

namespace kzr::host {

struct HostObject;  // what plug-ins hold as a host object reference
struct RegisteredClass;

// A constructor or destructor, cdecl, taking the instance.
using InstanceHook = void (*)(HostObject* instance);

enum class ClassKind { kPlugin, kArray, kException, kSibling, kVariant, kDictionary, kDate, kMemoryBlock, kFolderItem };

// Hashes names and declarations for lookups by any text (std::string, string_view, a C string)
// without a copy of it: FNV-1a, quick for the short texts it serves.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const {
    uint32_t hash = 2166136261u;
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
  }
};

// A method of one of the host's own classes, as "REALLoadObjectMethod" hands it out.
struct HostMethod {
  const char* declaration;  // "Value(key As Variant, Assigns _value As Variant)"
  const char* bookName;     // the name its calls are counted under: "Dictionary.Value"
  void* function;           // cdecl, the instance first
};

struct HostClass {
  std::string name;
  ClassKind kind = ClassKind::kPlugin;
  uint32_t dataSize = 0;
  // Where each instance's data begins, from the object's address: right after the header for the
  // host's own classes, an offset of its own for each plug-in class (abi/object_layout.h).
  uint32_t dataOffset = kObjectHeaderSize;
  InstanceHook constructor = nullptr;
  InstanceHook destructor = nullptr;
  // The members: what a plug-in registered, or for the host's own classes their properties,
  // each kept by the host in the instance word its parameter names.
  std::shared_ptr<const RegisteredClass> registration;
  std::vector<HostMethod> methods;  // what "REALLoadObjectMethod" finds on instances
  // The answers "REALLoadObjectMethod" gave before (a method or null), by the declaration's text:
  // the methods and the configuration of the host that made the class never change, so neither
  // does an answer.
  std::unordered_map<std::string, void*, TextHash, std::equal_to<>> methodsByDeclaration;
  // Instances keep their class: the object books hold it here while any instance lives.
  size_t liveInstances = 0;
  std::shared_ptr<HostClass> keptForInstances;
};

}  // namespace kzr::host

#endif
