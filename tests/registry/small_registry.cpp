// Builds the small registry of small_registry.h in the I/O Kit stand-in.
#include "small_registry.h"

using kzr::iokit::AttachChild;
using kzr::iokit::EntryRef;

namespace {

// Empties the registry, declares the classes, then places the entries in the service plane and
// afterwards shows some of them in two other planes. Both helpers attach an entry before they set
// its name or location in that plane. A null location means that none is set, which leaves the
// entry without an "@" part from here.
constexpr const char* kService = "IOService";
constexpr const char* kDeviceTree = "IODeviceTree";

EntryRef AddServiceChild(EntryRef parent, const char* className, const char* name, const char* location) {
  EntryRef entry = kzr::iokit::AddEntry(className, name);
  AttachChild(parent, entry, kService);
  if (location != nullptr) kzr::iokit::SetLocationInPlane(entry, kService, location);
  return entry;
}

void ShowInDeviceTree(EntryRef parent, EntryRef entry, const char* name, const char* location) {
  AttachChild(parent, entry, kDeviceTree);
  kzr::iokit::SetNameInPlane(entry, kDeviceTree, name);
  if (location != nullptr) kzr::iokit::SetLocationInPlane(entry, kDeviceTree, location);
}

// A superclass declared here comes before the classes that name it: IOPCIDevice precedes
// AppleUSBEHCI.
void DeclareClasses() {
  kzr::iokit::DeclareClass("IOService", "IORegistryEntry");
  kzr::iokit::DeclareClass("IOPlatformExpertDevice", "IOService");
  kzr::iokit::DeclareClass("IOPCIBridge", "IOService");
  kzr::iokit::DeclareClass("IOPCIDevice", "IOService");
  kzr::iokit::DeclareClass("AppleUSBEHCI", "IOPCIDevice");
  kzr::iokit::DeclareClass("IODisplayConnect", "IOService");
}

}  // namespace

SmallRegistry::SmallRegistry() {
  // The reset comes first, so that entries of an earlier test cannot mix with these.
  kzr::iokit::ResetRegistry();
  DeclareClasses();
  EntryRef root = kzr::iokit::RootEntry();
  platform = AddServiceChild(root, "IOPlatformExpertDevice", "AppleACPIPlatformExpert", nullptr);
  pci = AddServiceChild(platform, "IOPCIBridge", "PCI0", "0");
  usb = AddServiceChild(pci, "AppleUSBEHCI", "USB1", "1d");
  gfx = AddServiceChild(pci, "IOPCIDevice", "GFX0", "2");
  sata = AddServiceChild(pci, "IOPCIDevice", "SATA", "1f,2");
  display = AddServiceChild(gfx, "IODisplayConnect", "Display", nullptr);
  // GFX0 was attached as parent just above, so SATA becomes the second one; swapping the two would
  // change the parent order.
  AttachChild(sata, display, kService);

  ShowInDeviceTree(root, platform, "/", nullptr);
  ShowInDeviceTree(platform, pci, "pci", "0");
  // The location differs from the service plane's "1d" in letter case alone, which shows which
  // plane a location was read from.
  ShowInDeviceTree(pci, usb, "usb", "1D");
  ShowInDeviceTree(pci, gfx, "display", "2");
  AttachChild(root, usb, "IOUSB");
}

void AddNumberedChildren(EntryRef parent, int count) {
  for (int i = 0; i < count; ++i) {
    std::string name = "child" + std::to_string(i);
    AttachChild(parent, kzr::iokit::AddEntry("IOService", name.c_str()), kService);
  }
}
