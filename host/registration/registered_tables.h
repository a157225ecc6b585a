// What the host read from a plug-in's definition tables at registration: the raw words as they
// stood (before the host wrote word 4) and the members parsed from them, in the layout that the
// host's version chose.
#ifndef KZR_HOST_REGISTRATION_REGISTERED_TABLES_H
#define KZR_HOST_REGISTRATION_REGISTERED_TABLES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "abi/definition_layout.h"
#include "calls/declaration.h"

namespace kzr::host {

// A table of entries the host does not interpret (events, constants, structures, ...).
struct RegisteredTable {
  uint32_t address = 0;
  uint32_t count = 0;
  size_t entrySize = 0;
  std::vector<std::vector<uint32_t>> entries;  // the words of each entry
};

struct RegisteredMethod {
  std::vector<uint32_t> words;
  void* function = nullptr;
  void* secondFunction = nullptr;
  std::string declaration;
  uint32_t flags = 0;
  std::optional<Declaration> parsed;  // none when the text does not parse
};

struct RegisteredProperty {
  std::vector<uint32_t> words;
  std::string group;
  std::string name;
  std::string type;
  uint32_t flags = 0;
  uint32_t getter = 0;  // kStandardAccessorWord: the host reads the word at `parameter`
  uint32_t setter = 0;
  uint32_t parameter = 0;
};

struct RegisteredClass {
  const DefinitionLayout* layout = nullptr;
  uint32_t* definition = nullptr;  // the plug-in's own table
  std::vector<uint32_t> words;     // as read
  std::string name;
  std::string superName;
  uint32_t dataSize = 0;
  uint32_t constructor = 0;
  uint32_t destructor = 0;
  std::vector<RegisteredProperty> properties;
  std::vector<RegisteredMethod> methods;
  RegisteredTable events;
  RegisteredTable constants;
  uint32_t flags = 0;
  std::vector<RegisteredProperty> sharedProperties;
  std::vector<RegisteredMethod> sharedMethods;
};

struct RegisteredModule {
  const DefinitionLayout* layout = nullptr;
  uint32_t* definition = nullptr;
  std::vector<uint32_t> words;
  std::string name;
  std::vector<RegisteredMethod> methods;
  RegisteredTable constants;
  std::vector<RegisteredProperty> properties;
  RegisteredTable structures;
  RegisteredTable enumerations;
};

// Reads a definition in `layout`; the tables it points to must be readable.
RegisteredClass ReadClassDefinition(uint32_t* definition, const DefinitionLayout& layout);
RegisteredModule ReadModuleDefinition(uint32_t* definition, const DefinitionLayout& layout);

// The layout a host of this version reads: wide from 2012.0, else version 9.
const DefinitionLayout& LayoutForHostVersion(double version);

// The member of that name (any case) and that many parameters, or null.
const RegisteredMethod* FindMethod(const std::vector<RegisteredMethod>& methods, std::string_view name,
                                   size_t parameterCount);
const RegisteredProperty* FindProperty(const std::vector<RegisteredProperty>& properties, std::string_view name);

}  // namespace kzr::host

#endif
