// The module IORegistryKZR's start points: Present, and the root of the registry seen in a
// plane, named by the plug-in (ServiceRoot, DeviceRoot, ...) or by host code (Root). Every call
// makes a new node; the root entry is the same in every plane, the plane decides what is seen.
#include "frame/host_calls.h"
#include "registry/module_members.h"
#include "registry/plane_names.h"
#include "registry/registry_node.h"
#include "registry/registry_strings.h"

namespace {

// Returns a new node of the root entry seen in `plane` that the caller owns, or nil; the node
// locks `plane` for itself and this function releases the caller's reference to it.
REALobject RootNodeInPlane(REALstring plane) {
  io_registry_entry_t root = IORegistryGetRootEntry(kIOMasterPortDefault);
  REALobject node = root != IO_OBJECT_NULL ? NewRegistryNode(root, plane) : nullptr;
  REALUnlockString(plane);
  return node;
}

// Returns a new root node the caller owns, seen in the plane named `planeName`, or nil.
REALobject GetRoot(const char* planeName) { return RootNodeInPlane(NewPlaneString(planeName)); }

}  // namespace

int32_t IORegistryPresent() { return 1; }

// Each root method returns a new node the caller owns, or nil.
REALobject IORegistryServiceRoot() { return GetRoot(kServicePlane); }
REALobject IORegistryDeviceRoot() { return GetRoot(kDeviceTreePlane); }
REALobject IORegistryPowerRoot() { return GetRoot(kServicePlane); }
REALobject IORegistryAudioRoot() { return GetRoot(kAudioPlane); }
REALobject IORegistryFirewireRoot() { return GetRoot(kFireWirePlane); }
REALobject IORegistryUSBRoot() { return GetRoot(kUSBPlane); }

// Returns a new node the caller owns, or nil. The plane comes as the host's own string, converted
// to ASCII; a nil plane gives a root node whose plane is nil.
REALobject GetRootNode(REALstring plane) {
  return RootNodeInPlane(plane != nullptr ? REALConvertString(plane, kCFStringEncodingASCII) : nullptr);
}
