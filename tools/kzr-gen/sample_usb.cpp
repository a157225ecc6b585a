// The sample's USB: an xHCI controller whose root hub has fourteen ports (keyboard, mouse,
// Bluetooth, an external hub with a camera and a flash drive, a portable disk), and an EHCI
// controller with an empty root hub; the devices appear in the IOUSB plane as well.
#include "sample_description.h"

#include <cstdio>

namespace kzr::gen {

namespace {

// Lower-case digits with no "0x" and no padding, the form used for the location part of an entry.
// A 32-bit value has at most eight hex digits, so the 16-byte buffer holds it with its terminator.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

// What differs between the sample's devices; AddUsbDevice fills in the remaining properties with
// the same values, or derives them from the location. A deviceClass of 0 leaves the class to the
// interfaces, as USB device descriptors do.
struct UsbDevice {
  const char* className;
  std::string name;
  int productId;
  int deviceClass;
  int speed;
};

// A device below `port` (IOService) and `usbParent` (IOUSB) at `locationId`.
EntryIndex AddUsbDevice(SampleMac& mac, EntryIndex port, EntryIndex usbParent, uint32_t locationId, const UsbDevice& device) {
  // The location appears twice and both must agree: as hex text in the entry's place and as the
  // integer locationID. The session ID adds it to a base above 32 bits, hence the LL, so devices
  // at different locations get different sessions.
  const EntryIndex entry = mac.b.Add(port, device.className, device.name, Hex(locationId),
                                     {{"USB Product Name", Text(device.name)}, {"USB Vendor Name", Text("Sample Peripherals")},
                                      {"idVendor", Integer(0x4b5a)}, {"idProduct", Integer(device.productId)},
                                      {"bDeviceClass", Integer(device.deviceClass)}, {"bcdDevice", Integer(0x0102)},
                                      {"locationID", Integer(locationId)}, {"Device Speed", Integer(device.speed)},
                                      {"sessionID", Integer(1'418'523'011'870LL + locationId)},
                                      {"USB Serial Number", Text("000000000000")}, {"kUSBCurrentConfiguration", Integer(1)}});
  // The same entry gets a second parent instead of a copy. In IOUSB it hangs from the hub, so the
  // port between them shows up in the IOService plane alone.
  mac.b.Attach(usbParent, entry, "IOUSB", Hex(locationId));
  return entry;
}

// The interface number doubles as the entry's location, which keeps the interfaces of one device
// apart although they share a name. Interfaces are not attached to IOUSB.
EntryIndex AddInterface(SampleMac& mac, EntryIndex device, int number, int interfaceClass) {
  return mac.b.Add(device, "IOUSBHostInterface", "IOUSBHostInterface", std::to_string(number),
                   {{"bInterfaceNumber", Integer(number)}, {"bInterfaceClass", Integer(interfaceClass)},
                    {"bAlternateSetting", Integer(0)}, {"bNumEndpoints", Integer(number == 0 ? 1 : 2)}});
}

// Builds one straight chain: interface, HID device, HID interface, driver. A device with several
// HID functions calls this once for each, with a new interface number.
void AddHid(SampleMac& mac, EntryIndex device, int interfaceNumber, const char* driverClass, const char* usage) {
  // 3 is the USB interface class for HID.
  const EntryIndex interface = AddInterface(mac, device, interfaceNumber, 3);
  const EntryIndex hid = mac.b.Add(interface, "IOUSBHostHIDDevice", "IOUSBHostHIDDevice", {},
                                   {{"PrimaryUsage", Integer(interfaceNumber == 0 ? 6 : 2)}, {"Transport", Text("USB")},
                                    {"ReportDescriptor", Bytes({0x05, 0x01, 0x09, 0x06, 0xa1, 0x01})}});
  const EntryIndex hidInterface = mac.b.Add(hid, "IOHIDInterface", "IOHIDInterface");
  mac.b.Add(hidInterface, driverClass, driverClass, {}, {{"HIDUsage", Text(usage)}, {"HIDPointerAccelerationType", Text("HIDMouseAcceleration")}});
}

// What a USB mass-storage device carries down to its disk; `partitions` as for AddDiskMedia.
struct UsbDisk {
  UsbDevice device;
  // Used for the SCSI product identification and for the media name: "Reise" becomes "Sample Reise
  // Media".
  std::string product;
  std::string bsdName;
  // In bytes; the portable disk's 1,000,204,886,016 needs the 64-bit type.
  int64_t size;
  std::string scheme;
  std::vector<std::pair<std::string, int64_t>> partitions;
};

// Each layer is the parent of the next, so the calls must run from the device down to the
// block-storage driver, which then carries the media. The interface is number 0 with class 8,
// USB's mass-storage class.
void AddMassStorage(SampleMac& mac, EntryIndex port, EntryIndex usbParent, uint32_t locationId, const UsbDisk& disk) {
  const EntryIndex device = AddUsbDevice(mac, port, usbParent, locationId, disk.device);
  const EntryIndex massStorage = mac.b.Add(AddInterface(mac, device, 0, 8), "IOUSBMassStorageDriver", "IOUSBMassStorageDriver", {},
                                           {{"Physical Interconnect", Text("USB")}, {"Physical Interconnect Location", Text("External")}});
  const EntryIndex unit = mac.b.Add(massStorage, "IOSCSILogicalUnitNub", "IOSCSILogicalUnitNub", "0", {{"SCSI Logical Unit Number", Integer(0)}});
  const EntryIndex peripheral = mac.b.Add(unit, "IOSCSIPeripheralDeviceType00", "IOSCSIPeripheralDeviceType00", {},
                                          {{"Vendor Identification", Text("Sample")}, {"Product Identification", Text(disk.product)}});
  const EntryIndex services = mac.b.Add(peripheral, "IOBlockStorageServices", "IOBlockStorageServices");
  const EntryIndex driver = mac.b.Add(services, "IOBlockStorageDriver", "IOBlockStorageDriver", {}, BlockStorageDriverProperties(locationId));
  AddDiskMedia(mac, driver, "Sample " + disk.product + " Media", disk.bsdName, disk.size, disk.scheme, disk.partitions);
  mac.PowerChild(driver);
}

// Must be given the root hub's third port, because the hub's location is fixed here and not passed
// in: 0x14000000 + (3 << 20) = 0x14300000.
void AddExternalHub(SampleMac& mac, EntryIndex port, EntryIndex usbParent) {
  const EntryIndex hub = AddUsbDevice(mac, port, usbParent, 0x14300000, {"SampleUSBHub", "USB2.0 Hub", 0x2514, 9, 2});
  for (int i = 1; i <= 4; ++i) {
    // A hub's port number goes into the next lower hex digit of the hub's own location: port 1
    // gives 0x14310000 and port 2 gives 0x14320000. A device takes the location of its port.
    const uint32_t location = 0x14300000 + (static_cast<uint32_t>(i) << 16);
    const EntryIndex hubPort = mac.b.Add(hub, "SampleUSBPort", "Port" + std::to_string(i), Hex(location),
                                         {{"port", Integer(i)}, {"PortType", Text("External")}});
    // Ports 3 and 4 match neither branch and stay empty.
    if (i == 1) {
      const EntryIndex camera = AddUsbDevice(mac, hubPort, hub, location, {"IOUSBHostDevice", "カメラ HD", 0x8511, 239, 2});
      AddInterface(mac, camera, 0, 14);
      // Both camera interfaces have class 14, USB video, but the driver sits on interface 1.
      mac.b.Add(AddInterface(mac, camera, 1, 14), "SampleVideoDriver", "SampleVideoDriver", {}, {{"FrameRate", Real(29.97)}});
    } else if (i == 2) {
      // The inner braces fill the UsbDevice, the rest the UsbDisk in field order. The one
      // partition is 32,768 bytes smaller than the disk; partitions must fit within the size
      // given.
      AddMassStorage(mac, hubPort, hub, location, {{"IOUSBHostDevice", "USB-Stick „Reise“", 0x1000, 0, 2}, "Reise", "disk2",
                                                   15'728'640'000LL, "FDisk_partition_scheme", {{"", 15'728'607'232LL}}});
    }
  }
}

void AddRootHubPorts(SampleMac& mac, EntryIndex rootHub) {
  // Indexed by the loop below, whose bound of 14 is written out separately; a name added or
  // removed here needs that bound changed too. The first ten are HS ports, which the UsbConnector
  // test `i < 10` relies on.
  const char* names[] = {"HS01", "HS02", "HS03", "HS04", "HS05", "HS06", "HS07", "HS08", "HS09", "HS10", "SS01", "SS02", "SS03", "SS04"};
  for (int i = 0; i < 14; ++i) {
    // The one-based port number fills the third hex digit from the left: HS01 is at 0x14100000 and
    // SS04, number 14, at 0x14e00000. The digit has room for 15 ports; a sixteenth would carry
    // into the digits of the controller.
    const uint32_t location = 0x14000000 + (static_cast<uint32_t>(i + 1) << 20);
    // Here "port" is four raw bytes, lowest first, while the external hub's ports hold it as an
    // integer.
    const EntryIndex port = mac.b.Add(rootHub, "SampleUSBPort", names[i], Hex(location),
                                      {{"port", Bytes({static_cast<uint8_t>(i + 1), 0, 0, 0})},
                                       {"UsbConnector", Integer(i < 10 ? 0 : 3)}, {"kUSBWakePortCurrentLimit", Integer(2100)}});
    // The tests use the zero-based index, so `i == 2` is HS03. One branch at most runs for a port,
    // so their order has no effect; ports without a branch stay empty.
    if (i == 0) {
      const EntryIndex keyboard = AddUsbDevice(mac, port, rootHub, location, {"IOUSBHostDevice", "Clavier français", 0x0250, 0, 1});
      AddHid(mac, keyboard, 0, "SampleHIDKeyboard", "Keyboard");
      AddHid(mac, keyboard, 1, "SampleHIDKeyboard", "Consumer");
    } else if (i == 1) {
      AddHid(mac, AddUsbDevice(mac, port, rootHub, location, {"IOUSBHostDevice", "USB Optical Mouse", 0x0301, 0, 1}), 0,
             "SampleHIDPointing", "Mouse");
    } else if (i == 2) {
      AddExternalHub(mac, port, rootHub);
    } else if (i == 4) {
      const EntryIndex radio = AddUsbDevice(mac, port, rootHub, location, {"IOUSBHostDevice", "Bluetooth USB Host Controller", 0x8289, 224, 2});
      // Interfaces 0 and 1 get class 224, the device's own class, and interface 2 gets 254.
      for (int n = 0; n < 3; ++n) AddInterface(mac, radio, n, n < 2 ? 224 : 254);
      const EntryIndex bluetooth = mac.b.Add(radio, "SampleBluetoothController", "SampleBluetoothController", {},
                                             {{"HCIVersion", Integer(6)}, {"LMPVersion", Integer(6)}});
      // Both clients are added with the same class and name, giving the controller two like-named
      // children.
      for (int n = 0; n < 2; ++n) mac.b.Add(bluetooth, "IOUserClient", "SampleBluetoothUserClient");
    } else if (i == 3) {
      const EntryIndex audio = AddUsbDevice(mac, port, rootHub, location, {"IOUSBHostDevice", "Interface audio USB", 0x4010, 0, 2});
      // The last interface has the HID class 3 but no HID chain below it, since AddInterface is
      // called directly. The audio driver hangs from the device, not from an interface.
      for (int n = 0; n < 4; ++n) AddInterface(mac, audio, n, n == 3 ? 3 : 1);
      mac.b.Add(audio, "SampleAudioDevice", "SampleUSBAudio", {}, {{"IOAudioDeviceName", Text("Interface audio USB")}});
    } else if (i == 5) {
      // No device goes below HS06; the port entry just has its counts set.
      mac.b.SetCounts(port, 6, 1);
    } else if (i == 6) {
      const EntryIndex internal = AddUsbDevice(mac, port, rootHub, location, {"IOUSBHostDevice", "Clavier et pavé tactile intégrés", 0x0262, 0, 2});
      AddHid(mac, internal, 0, "SampleHIDKeyboard", "Keyboard");
      AddHid(mac, internal, 1, "SampleHIDPointing", "Trackpad");
      AddHid(mac, internal, 2, "SampleHIDKeyboard", "Vendor");
    } else if (i == 10) {
      // The first SS port, at 0x14b00000. The two partitions add up to 1,000,204,845,056 bytes,
      // 40,960 less than the disk.
      AddMassStorage(mac, port, rootHub, location, {{"IOUSBHostDevice", "Portable Drive", 0x2621, 0, 4}, "Portable", "disk3",
                                                    1'000'204'886'016LL, "GUID_partition_scheme",
                                                    {{"EFI", 209'715'200LL}, {"Sauvegardes", 999'995'129'856LL}}});
    }
  }
}

}  // namespace

// Builds each controller from the top down: PCI device, driver, root hub, ports. Both root hubs
// hang from the registry root in IOUSB, so that plane starts at the hubs and leaves out the PCI
// side.
void AddUsb(SampleMac& mac) {
  const EntryIndex xhciDevice = mac.PciDevice(mac.pciRoot, mac.pci0, "XHC1", "14", 0x1e31, 0x0c03);
  const EntryIndex xhci = mac.b.Add(xhciDevice, "SampleXHCI", "SampleXHCI", {}, {{"kUSBSleepPortCurrentLimit", Integer(2100)}});
  // The text location, the locationID and the base in AddRootHubPorts are three copies of
  // 0x14000000 and have to change together.
  const EntryIndex rootHub = mac.b.Add(xhci, "SampleUSBRootHub", "USB 3.0 Root Hub", "14000000",
                                       {{"USB Product Name", Text("USB 3.0 Root Hub")}, {"locationID", Integer(0x14000000)}});
  // Joins the plane before AddRootHubPorts attaches devices below the hub there.
  mac.b.Attach(mac.b.Root(), rootHub, "IOUSB", "14000000");
  AddRootHubPorts(mac, rootHub);
  mac.PowerChild(xhci);
  const EntryIndex ehciDevice = mac.PciDevice(mac.pciRoot, mac.pci0, "EHC1", "1d", 0x1e26, 0x0c03);
  const EntryIndex ehci = mac.b.Add(ehciDevice, "SampleEHCI", "SampleEHCI");
  const EntryIndex legacyHub = mac.b.Add(ehci, "SampleUSBRootHub", "USB 2.0 Root Hub", "1d000000", {{"locationID", Integer(0x1d000000)}});
  mac.b.Attach(mac.b.Root(), legacyHub, "IOUSB", "1d000000");
  // PR11 to PR18 at 0x1d100000 to 0x1d800000, without devices, so this hub has no children in
  // IOUSB.
  for (int i = 1; i <= 8; ++i) mac.b.Add(legacyHub, "SampleUSBPort", "PR" + std::to_string(10 + i), Hex(0x1d000000 + (i << 20)));
  mac.PowerChild(ehci);
}

}  // namespace kzr::gen
