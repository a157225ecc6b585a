// The names of the registry planes that the module IORegistryKZR offers as roots.
#ifndef KZR_PLUGIN_REGISTRY_PLANE_NAMES_H
#define KZR_PLUGIN_REGISTRY_PLANE_NAMES_H

constexpr const char* kServicePlane = "IOService";
constexpr const char* kDeviceTreePlane = "IODeviceTree";
constexpr const char* kAudioPlane = "IOAudio";
constexpr const char* kFireWirePlane = "IOFireWire";
constexpr const char* kUSBPlane = "IOUSB";

#endif
