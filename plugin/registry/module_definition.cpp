// The definition table of the module IORegistryKZR and its ten shared methods.
#include "frame/plugin_definitions.h"
#include "registry/module_members.h"

namespace {

// Pairs each shared function with the declaration text that tells the host how to call it.
// TableEntry casts away the function's type, so the compiler cannot check that text against the
// real parameters and result; change both together. The definition below points to this table, and
// registration passes it to the host.
REALmethodDefinition SharedMethods[] = {
    {TableEntry(getPerformanceStatistics), nullptr, "PerformanceStatistics as Dictionary", kModuleMethodFlags, {}},
    {TableEntry(IORegistryPresent), nullptr, "Present as Boolean", kModuleMethodFlags, {}},
    {TableEntry(IORegistryServiceRoot), nullptr, "ServiceRoot as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(IORegistryDeviceRoot), nullptr, "DeviceRoot as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(IORegistryPowerRoot), nullptr, "PowerRoot as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(IORegistryAudioRoot), nullptr, "AudioRoot as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(IORegistryFirewireRoot), nullptr, "FirewireRoot as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(IORegistryUSBRoot), nullptr, "USBRoot as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(GetRootNode), nullptr, "Root(plane as string) as IORegistryNodeKZR", kModuleMethodFlags, {}},
    {TableEntry(GetMatchingServices), nullptr, "MatchingServices(servicename as string) as IORegistryNodeKZR()",
     kModuleMethodFlags, {}},
};

}  // namespace

// MyREALRegisterModule overwrites the version before the host gets the definition. Members not
// named here are zero, so narrowing finds null tables for them and leaves them null. The method
// count follows the array's size.
REALmoduleDefinition IORegistryModule = {
    .version = 13,
    .name = "IORegistryKZR",
    .methods = SharedMethods,
    .methodCount = sizeof SharedMethods / sizeof SharedMethods[0],
};
