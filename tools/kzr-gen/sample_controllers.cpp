// The sample's low-pin-count bus (system management controller with its sensors, embedded
// controller with battery and adapter, clock), the SMBus and the management engine; and the
// resources that hang from the registry root.
#include "sample_description.h"

namespace kzr::gen {

namespace {

// Describes the controllers behind the low-pin-count bridge, the SMBus and two further PCI
// devices, and then the services that sit under the registry root. Bus devices are entered twice:
// Add puts the entry below the bus driver in IOService, and Attach puts the same entry below the
// PCI device in IODeviceTree, so its parent differs between the planes. Drivers and sensors stay
// in IOService, apart from those handed to PowerChild. The shared SampleMac must already hold
// pciRoot, pci0 and rootDomain, because the PCI devices hang from the first two and the power
// connections from the third.
struct Sensor {
  // Used twice: as the name of the sensor's entry and as its "Key" property.
  const char* key;
  const char* description;
  // Temperatures, fan speeds, voltage, current and power share this field; no unit is published
  // with it, so the description has to tell them apart.
  double value;
};

// Each row becomes one entry, in this order. The electrical rows agree with each other: 1.0625 for
// the voltage times 4.875 for the current is about 5.18, the CPU power, so change the three
// together.
constexpr Sensor kSensors[] = {{"TC0P", "CPU Proximity", 52.25}, {"TC0D", "CPU Die", 61.0},    {"TG0P", "GPU Proximity", 48.5},
                               {"TB0T", "Battery", 30.125},      {"TA0P", "Ambient", 24.75},   {"Th0H", "Heatsink", 45.0},
                               {"Ts0P", "Palm Rest", 29.5},      {"TM0P", "Memory", 41.375},   {"TN0P", "Northbridge", 50.0},
                               {"TW0P", "Wireless", 38.25},      {"F0Ac", "Fan 0 Speed", 1998.0}, {"F1Ac", "Fan 1 Speed", 2003.0},
                               {"TC1C", "CPU Core 1", 60.5},     {"TC2C", "CPU Core 2", 59.75}, {"TC3C", "CPU Core 3", 61.25},
                               {"TC4C", "CPU Core 4", 58.0},     {"TH0P", "Drive Bay", 35.5},   {"TL0P", "Display", 33.0},
                               {"TI0P", "Thunderbolt", 44.125},  {"TPCD", "Platform Hub", 55.5}, {"VC0C", "CPU Voltage", 1.0625},
                               {"IC0C", "CPU Current", 4.875},    {"PC0C", "CPU Power", 5.18},  {"PSTR", "System Power", 17.25}};

// The date the sensors were last read: 2014-06-11 08:15:30 GMT.
constexpr double kSensorsRead = 424'167'330.0;

void AddSmc(SampleMac& mac, EntryIndex lpc, EntryIndex lpcDevice) {
  const EntryIndex smcDevice = mac.b.Add(lpc, "IOACPIPlatformDevice", "SMC", "0", {{"name", Text("APP0001")}});
  // A location belongs to one plane, so it is given again here to have "0" in both.
  mac.b.Attach(lpcDevice, smcDevice, "IODeviceTree", "0");
  // "KeyCount" is a fixed number and does not follow the rows of kSensors. The fan count of 2
  // matches the rows F0Ac and F1Ac and has to be kept in step by hand.
  const EntryIndex smc = mac.b.Add(smcDevice, "SampleSMC", "SampleSMC", {},
                                   {{"smc-version", Text("1.69f4")}, {"KeyCount", Integer(402)},
                                    {"Last Read", DateOf(kSensorsRead)}, {"Fan Count", Integer(2)}});
  for (const Sensor& sensor : kSensors) {
    // Half a second after the controller's own "Last Read", which gives 424167330.5 and so a date
    // with a fractional part.
    mac.b.Add(smc, "SampleSMCSensor", sensor.key, {},
              {{"Key", Text(sensor.key)}, {"Description", Text(sensor.description)}, {"Value", Real(sensor.value)},
               {"Last Updated", DateOf(kSensorsRead + 0.5)}});
  }
}

void AddEmbeddedController(SampleMac& mac, EntryIndex lpc, EntryIndex lpcDevice) {
  const EntryIndex ecDevice = mac.b.Add(lpc, "IOACPIPlatformDevice", "EC", "62", {{"name", Text("PNP0C09")}});
  mac.b.Attach(lpcDevice, ecDevice, "IODeviceTree", "62");
  const EntryIndex ec = mac.b.Add(ecDevice, "SampleEmbeddedController", "SampleEmbeddedController");
  // The values describe one consistent state: a negative amperage goes with not charging and no
  // external power. The three cells add up to the pack, 4137 + 4136 + 4137 = 12410, and the cycle
  // count of 312 appears again in the legacy dictionary, which itself holds another dictionary.
  const EntryIndex battery = mac.b.Add(ec, "SampleBattery", "SampleBattery", {},
                                       {{"CurrentCapacity", Integer(4120)}, {"MaxCapacity", Integer(5280)},
                                        {"DesignCapacity", Integer(5770)}, {"CycleCount", Integer(312)},
                                        {"Voltage", Integer(12'410)}, {"Amperage", Integer(-1204)},
                                        {"Temperature", Real(30.6)}, {"IsCharging", Boolean(false)},
                                        {"ExternalConnected", Boolean(false)}, {"FullyCharged", Boolean(false)},
                                        {"ManufactureDate", DateOf(378'000'000.0)}, {"DeviceName", Text("SB-0311")},
                                        {"CellVoltage", List({Integer(4137), Integer(4136), Integer(4137)})},
                                        {"LegacyBatteryInfo", Dictionary({{"Flags", Integer(4)}, {"Cycle Count", Integer(312)},
                                                                          {"Details", Dictionary({{"Serial", Text("000000")}})}})}});
  // Relies on rootDomain being set. Its default of 0 is also the index of the registry root, so
  // without AddPlatform the battery's connection would be attached there.
  mac.PowerChild(battery);
  // "Connected" has to agree with the battery's "ExternalConnected".
  mac.b.Add(ec, "SampleACAdapter", "SampleACAdapter", {}, {{"Watts", Integer(85)}, {"Connected", Boolean(false)}});
}

// Keeps both the PCI device and its driver at hand, since each device on this bus needs the driver
// as its IOService parent and the PCI device as its IODeviceTree parent.
void AddLpc(SampleMac& mac) {
  const EntryIndex lpcDevice = mac.PciDevice(mac.pciRoot, mac.pci0, "LPCB", "1f", 0x1e57, 0x0601);
  const EntryIndex lpc = mac.b.Add(lpcDevice, "SampleLPC", "SampleLPC");
  AddSmc(mac, lpc, lpcDevice);
  AddEmbeddedController(mac, lpc, lpcDevice);
  const EntryIndex rtcDevice = mac.b.Add(lpc, "IOACPIPlatformDevice", "RTC", "70", {{"name", Text("PNP0B00")}});
  mac.b.Attach(lpcDevice, rtcDevice, "IODeviceTree", "70");
  mac.b.Add(rtcDevice, "SampleRTC", "SampleRTC", {}, {{"RTC Offset", Integer(-3600)}, {"Century", Integer(20)}});
  // Has no location in either plane and no driver below it, unlike the clock above.
  const EntryIndex hpet = mac.b.Add(lpc, "IOACPIPlatformDevice", "HPET", {}, {{"name", Text("PNP0103")}});
  mac.b.Attach(lpcDevice, hpet, "IODeviceTree");
}

}  // namespace

void AddEmbeddedControllers(SampleMac& mac) {
  AddLpc(mac);
  // Shares "1f" with the bridge made in AddLpc; the part after the comma keeps their locations
  // apart.
  const EntryIndex smbus = mac.PciDevice(mac.pciRoot, mac.pci0, "SBUS", "1f,3", 0x1e22, 0x0c05);
  mac.b.Add(smbus, "SampleSMBusController", "SampleSMBusController", {}, {{"SMBusAddresses", List({Integer(0x50), Integer(0x52)})}});
  // This device and the next get no driver, so the returned indices are dropped.
  mac.PciDevice(mac.pciRoot, mac.pci0, "IMEI", "16", 0x1e3a, 0x0780);
  mac.PciDevice(mac.pciRoot, mac.pci0, "THRM", "1f,6", 0x1e24, 0x1180);
}

void AddResources(SampleMac& mac) {
  const EntryIndex resources = mac.b.Add(mac.b.Root(), "IOResources", "IOResources", {},
                                         {{"IOKit", Text("IOService")}, {"IOBSD", Text("IOService")}, {"IOConsoleUsers", List({})},
                                          {"IOResourceMatched", Boolean(true)}});
  // The last argument is the busy state; 31 is the retain count.
  mac.b.SetCounts(resources, 31, 0);
  // Current and highest power state are equal, so PowerManagement picks 0x8000 as the capability
  // flags.
  const EntryIndex wrangler = mac.b.Add(resources, "IODisplayWrangler", "IODisplayWrangler", {},
                                        {{"IOPowerManagement", PowerManagement(4, 4)}, {"IODisplayIdleTime", Integer(600)}});
  mac.PowerChild(wrangler);
  const EntryIndex hidSystem = mac.b.Add(resources, "IOHIDSystem", "IOHIDSystem", {},
                                         {{"HIDIdleTime", Integer(1'250'000'000LL)}, {"HIDParameters", Dictionary({{"HIDClickTime", Integer(500'000'000)},
                                                                                                                    {"HIDKeyRepeat", Integer(83'333'333)}})}});
  // Three siblings with the same class and name and no location: a path made of names fits all of
  // them, and the entry index tells them apart.
  for (int i = 0; i < 3; ++i) mac.b.Add(hidSystem, "IOHIDUserClient", "IOHIDUserClient");
  const EntryIndex stack = mac.b.Add(resources, "IONetworkStack", "IONetworkStack");
  mac.b.Add(stack, "IOUserClient", "IONetworkStackUserClient");
  // As an unsigned number this is 0xAAAAAAAAAAAAAAAA, which is above the largest int64_t. Integer
  // takes a signed value, so the same bits are written as a negative number.
  mac.b.Add(resources, "IOTimeSyncRootService", "IOTimeSyncRootService", {}, {{"ClockIdentifier", Integer(-6'148'914'691'236'517'206LL)}});
  mac.b.Add(resources, "IOKitDiagnostics", "IOKitDiagnostics", {},
            {{"Instance allocation", Integer(64'512'030)}, {"Container allocation", Integer(13'104'672)}, {"Classes", Dictionary({{"OSObject", Integer(1)}})}});
  mac.b.Add(resources, "IOService", "", {}, {{"IOUserClass", Text("Unnamed")}});
  // Has the general class IOService and a name of its own, so a search by class and one by name
  // give different results. The count of 412 is independent of the five clients below.
  const EntryIndex surfaces = mac.b.Add(resources, "IOService", "IOSurfaceRoot", {}, {{"IOSurfaceCount", Integer(412)}});
  for (int i = 0; i < 5; ++i) mac.b.Add(surfaces, "IOUserClient", "IOSurfaceRootUserClient");
}

}  // namespace kzr::gen
