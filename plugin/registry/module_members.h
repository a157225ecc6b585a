// The functions behind the shared methods of the module IORegistryKZR; they take only the declared
// parameters. Every object result carries one lock that the caller (the host) owns.
#ifndef KZR_PLUGIN_REGISTRY_MODULE_MEMBERS_H
#define KZR_PLUGIN_REGISTRY_MODULE_MEMBERS_H

#include <cstdint>

#include "frame/host_abi.h"

extern "C" {
REALobject getPerformanceStatistics();
int32_t IORegistryPresent();
REALobject IORegistryServiceRoot();
REALobject IORegistryDeviceRoot();
REALobject IORegistryPowerRoot();
REALobject IORegistryAudioRoot();
REALobject IORegistryFirewireRoot();
REALobject IORegistryUSBRoot();
REALobject GetRootNode(REALstring plane);
REALarray GetMatchingServices(REALstring servicename);
}

#endif
