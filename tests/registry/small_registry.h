// A small registry seen through three planes, built in the I/O Kit stand-in for the node and
// module tests: a platform expert with a PCI bridge and three PCI devices in "IOService", some of
// them under other names and locations in "IODeviceTree", one in "IOUSB", and a display with two
// parents. The platform is the root's first child in both planes, so paths start below it: it is
// "IOService:/" and "IODeviceTree:/", the bridge "IOService:/PCI0@0".
#ifndef KZR_TESTS_REGISTRY_SMALL_REGISTRY_H
#define KZR_TESTS_REGISTRY_SMALL_REGISTRY_H

#include <IOKitStandIn.h>

#include <string>

struct SmallRegistry {
  // Empties the registry and builds the small one in it.
  SmallRegistry();

  kzr::iokit::EntryRef platform;  // IOService "AppleACPIPlatformExpert", IODeviceTree "/"
  kzr::iokit::EntryRef pci;       // "PCI0@0" under the platform; "pci@0" in IODeviceTree
  kzr::iokit::EntryRef usb;       // "USB1@1d" (an IOPCIDevice subclass); "usb@1D"; in IOUSB too
  kzr::iokit::EntryRef gfx;       // "GFX0@2"; "display@2" in IODeviceTree
  kzr::iokit::EntryRef sata;      // "SATA@1f,2", in IOService only
  kzr::iokit::EntryRef display;   // "Display", child of GFX0 and of SATA, in that order
};

// Adds `count` entries named "child0", "child1", ... of class "IOService" under `parent` in the
// "IOService" plane.
void AddNumberedChildren(kzr::iokit::EntryRef parent, int count);

#endif
