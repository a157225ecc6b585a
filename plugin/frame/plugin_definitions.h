// The definition tables that REALPluginMain registers; each lives beside the functions it names.
#ifndef KZR_PLUGIN_FRAME_PLUGIN_DEFINITIONS_H
#define KZR_PLUGIN_FRAME_PLUGIN_DEFINITIONS_H

#include "frame/host_abi.h"

extern REALclassDefinition IORegistryNodeClass;
extern REALmoduleDefinition IORegistryModule;
extern REALclassDefinition DarwinDriveStatisticsClass;

// Flags of the entries in the tables.
constexpr uint32_t kClassMemberFlags = 4;
constexpr uint32_t kModuleMethodFlags = 0;
constexpr uint32_t kPropertyFlags = 6;
constexpr uint32_t kClassFlags = 4;
// A getter and setter of -1: the host reads and writes the instance word itself.
inline void* const kStandardAccessor = reinterpret_cast<void*>(~static_cast<uintptr_t>(0));

// A function as the tables hold it.
template <typename Function>
void* TableEntry(Function function) {
  return reinterpret_cast<void*>(function);
}

// The instance data of `instance`, at the offset the host wrote into word 4 of `definition`.
template <typename Data>
Data* InstanceData(REALobject instance, const REALclassDefinition& definition) {
  return reinterpret_cast<Data*>(reinterpret_cast<char*>(instance) + definition.dataOffset);
}

#endif
