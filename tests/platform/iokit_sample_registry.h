// A small registry in two planes for the I/O Kit stand-in tests:
//
//   IOService:    Root/AppleACPIPlatformExpert/PCI0@0/GFX0@2/AMDRadeonAccelerator
//                                                    /GFX0@2/IntelAccelerator   (first parent)
//                                             /PCI0@0/XHC1@14/IntelAccelerator  (second parent)
//   IODeviceTree: Root/pci@0/display@2, and Root/chosen
//
// plus "Orphan", an accelerator attached nowhere. The root's first child in a plane is that
// plane's "/" in paths: the platform in IOService, pci in IODeviceTree (chosen, the root's second
// child there, keeps its own component). The classes: every *Accelerator is an IOAccelerator,
// the bridge an IOPCIBridge, and all of them IOService.
#ifndef KZR_TESTS_PLATFORM_IOKIT_SAMPLE_REGISTRY_H
#define KZR_TESTS_PLATFORM_IOKIT_SAMPLE_REGISTRY_H

#include <IOKitStandIn.h>

namespace kzr::iokit::testing {

struct SampleRegistry {
  EntryRef root = RootEntry();
  EntryRef platform = AddEntry("IOPlatformExpertDevice", "AppleACPIPlatformExpert");
  EntryRef pci = AddEntry("AppleACPIPCI", "PCI0");
  EntryRef gfx = AddEntry("IOPCIDevice", "GFX0");
  EntryRef xhc = AddEntry("IOPCIDevice", "XHC1");
  EntryRef radeon = AddEntry("AMDRadeonAccelerator", "AMDRadeonAccelerator");
  EntryRef intel = AddEntry("IntelAccelerator", "IntelAccelerator");
  EntryRef chosen = AddEntry("IOService", "chosen");
  EntryRef orphan = AddEntry("AMDRadeonAccelerator", "Orphan");

  SampleRegistry() {
    DeclareClasses();
    AttachChild(root, platform, "IOService");
    AttachChild(platform, pci, "IOService");
    AttachChild(pci, gfx, "IOService");
    AttachChild(pci, xhc, "IOService");
    AttachChild(gfx, radeon, "IOService");
    AttachChild(gfx, intel, "IOService");
    AttachChild(xhc, intel, "IOService");
    SetLocationInPlane(pci, "IOService", "0");
    SetLocationInPlane(gfx, "IOService", "2");
    SetLocationInPlane(xhc, "IOService", "14");
    AttachChild(root, pci, "IODeviceTree");
    AttachChild(pci, gfx, "IODeviceTree");
    AttachChild(root, chosen, "IODeviceTree");
    SetNameInPlane(pci, "IODeviceTree", "pci");
    SetLocationInPlane(pci, "IODeviceTree", "0");
    SetNameInPlane(gfx, "IODeviceTree", "display");
    SetLocationInPlane(gfx, "IODeviceTree", "2");
  }

  static void DeclareClasses() {
    DeclareClass("IOService", "IORegistryEntry");
    DeclareClass("IOPlatformExpertDevice", "IOService");
    DeclareClass("IOPCIBridge", "IOService");
    DeclareClass("AppleACPIPCI", "IOPCIBridge");
    DeclareClass("IOPCIDevice", "IOService");
    DeclareClass("IOAccelerator", "IOService");
    DeclareClass("AMDRadeonAccelerator", "IOAccelerator");
    DeclareClass("IntelAccelerator", "IOAccelerator");
  }
};

}  // namespace kzr::iokit::testing

#endif
