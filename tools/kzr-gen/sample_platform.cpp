// The sample's platform: the platform device and its expert, the processors, the ACPI devices,
// the PCI host bridge, the power root domain and the device tree's own nodes.
#include "sample_description.h"

namespace kzr::gen {

namespace {

// Creates the platform device and the other entries that later areas build on, storing their
// indices in SampleMac as it goes: platform, expert, rootDomain, pci0 and pciRoot. Devices of the
// platform hang from the expert in IOService and from the platform device, or a node below it, in
// IODeviceTree. Nodes that belong to one other plane are made with Detached and then attached
// there. AddPlatform fixes the order, since each helper reads indices stored before it.
constexpr int kProcessors = 8;

// The node passed in exists in IODeviceTree alone, so the processors are its children there and
// children of the expert in IOService.
void AddProcessors(SampleMac& mac, EntryIndex cpusNode) {
  for (int i = 0; i < kProcessors; ++i) {
    const std::string name = "CPU" + std::to_string(i);
    // The same number is used as name suffix, location and both processor properties. The device
    // type is given as bytes with its closing zero, not as text.
    const EntryIndex device = mac.b.Add(mac.expert, "IOACPIPlatformDevice", name, std::to_string(i),
                                        {{"processor-number", Integer(i)}, {"processor-id", Bytes({static_cast<uint8_t>(i)})},
                                         {"device_type", Bytes({'c', 'p', 'u', 0})}});
    mac.b.Attach(cpusNode, device, "IODeviceTree", std::to_string(i));
    // Processor 0 is the boot processor and the one that runs; the other seven are published as
    // sleeping.
    const EntryIndex cpu = mac.b.Add(device, "SampleCPU", "SampleCPU", {},
                                     {{"IOCPUNumber", Integer(i)}, {"IOCPUState", Text(i == 0 ? "Running" : "Sleeping")},
                                      {"clock-frequency", Integer(2'900'000'000LL)}, {"Boot CPU", Boolean(i == 0)}});
    mac.b.SetCounts(cpu, 4, 0);
  }
}

void AddAcpiDevices(SampleMac& mac) {
  for (const char* link : {"LNKA", "LNKB", "LNKC", "LNKD", "LNKE", "LNKF", "LNKG", "LNKH"}) {
    // The pointer moved by 3 leaves the fourth letter, so "LNKA" gets the _UID "A". This needs
    // names of at least three characters. The "name" here is bytes with a closing zero, while the
    // buttons below publish theirs as text.
    const EntryIndex device = mac.b.Add(mac.expert, "IOACPIPlatformDevice", link, {},
                                        {{"name", Bytes({'P', 'N', 'P', '0', 'C', '0', 'F', 0})}, {"_UID", Text(link + 3)}});
    mac.b.Attach(mac.platform, device, "IODeviceTree");
  }
  // Entry name and the id published as its "name" property; each pair also gets a button driver.
  const std::pair<const char*, const char*> buttons[] = {{"PWRB", "PNP0C0C"}, {"SLPB", "PNP0C0E"}, {"LID0", "PNP0C0D"}};
  for (const auto& [name, id] : buttons) {
    const EntryIndex device = mac.b.Add(mac.expert, "IOACPIPlatformDevice", name, {}, {{"name", Text(id)}});
    mac.b.Attach(mac.platform, device, "IODeviceTree");
    mac.b.Add(device, "SampleACPIButton", "SampleACPIButton", {}, {{"IOPMResetPowerState", Boolean(true)}});
  }
  const EntryIndex panel = mac.b.Add(mac.expert, "IOACPIPlatformDevice", "PNLF", "0", {{"name", Text("APP0002")}});
  mac.b.Attach(mac.platform, panel, "IODeviceTree", "0");
  // The brightness lies three dictionaries deep, and its value of 712 must stay between 0 and
  // 1024.
  const EntryIndex backlight = mac.b.Add(panel, "SampleBacklight", "SampleBacklight", {},
                                         {{"IODisplayParameters", Dictionary({{"brightness", Dictionary({{"min", Integer(0)},
                                                                                                            {"max", Integer(1024)},
                                                                                                            {"value", Integer(712)}})}})}});
  // The first use of PowerChild in the description, which is why AddPowerRoot runs before this
  // function.
  mac.PowerChild(backlight);
}

void AddDeviceTreeNodes(SampleMac& mac) {
  // Detached leaves the entry outside IOService, so a walk of that plane does not meet it; the
  // Attach calls below place it in the device tree.
  const EntryIndex chosen = mac.b.Detached("IOService", "chosen",
                                           {{"boot-args", Text("")}, {"boot-file", Text("/System/Library/Kernels/kernel")},
                                            {"machine-signature", Bytes({0x52, 0x1c, 0x00, 0x00})}, {"random-seed", Bytes({7, 99, 3, 250, 18, 64})}});
  const EntryIndex efi = mac.b.Detached("IOService", "efi", {{"firmware-revision", Bytes({0x0a, 0x00, 0x01, 0x00})},
                                                              {"firmware-vendor", Text("Sample Firmware")}});
  mac.b.Attach(mac.platform, chosen, "IODeviceTree");
  mac.b.Attach(mac.platform, efi, "IODeviceTree");
  for (const char* name : {"platform", "runtime-services", "configuration-table"}) {
    // The inner call makes the node and passes its index straight on; "efi" has to exist by now to
    // be the parent.
    mac.b.Attach(efi, mac.b.Detached("IOService", name, {{"name", Text(name)}}), "IODeviceTree");
  }
  mac.b.Attach(mac.platform, mac.b.Detached("IOService", "memory", {{"reg", Bytes({0, 0, 0, 0, 4, 0, 0, 0})}}), "IODeviceTree");
  mac.b.Attach(mac.platform, mac.b.Detached("IOService", "rom", {{"version", Text("SB11.88Z.0042.B00")}}), "IODeviceTree", "0");
  // Unlike the nodes above, this one is also a driver in IOService, so it is made with Add.
  const EntryIndex nvram = mac.b.Add(mac.expert, "SampleNVRAM", "SampleNVRAM", {},
                                     {{"SystemAudioVolume", Bytes({0x42})}, {"prev-lang:kbd", Text("fr:1")}});
  // The name holds for the device tree alone: the entry is "options" there and stays "SampleNVRAM"
  // in IOService.
  mac.b.Rename(nvram, "IODeviceTree", "options");
  mac.b.Attach(mac.platform, nvram, "IODeviceTree");
  mac.b.Add(mac.expert, "SampleSMBIOS", "SampleSMBIOS", {}, {{"SMBIOS", Bytes({0x00, 0x18, 0x00, 0x00, 0x01, 0x02})}});
}

void AddPowerRoot(SampleMac& mac) {
  // Stored in the shared state because PowerChild attaches each later connection below it.
  mac.rootDomain = mac.b.Add(mac.platform, "IOPMrootDomain", "IOPMrootDomain", {},
                             {{"SleepWakeUUID", Text("00000000-0000-0000-0000-000000000000")},
                              {"System Boot Complete", Boolean(true)}, {"Sleep Disabled", Boolean(false)},
                              {"IOPMSystemSleepType", Integer(7)}, {"IOPowerManagement", PowerManagement(3, 3)}});
  for (int i = 0; i < 2; ++i) mac.b.Add(mac.rootDomain, "RootDomainUserClient", "RootDomainUserClient");
  // Builds the top of IOPower by hand: registry root, root parent, connection, root domain.
  // PowerChild cannot do this, as it would hang the domain's connection below the domain itself.
  const EntryIndex rootParent = mac.b.Detached("IORootParent", "IORootParent");
  const EntryIndex connection = mac.b.Detached("IOPowerConnection", "IOPowerConnection");
  mac.b.Attach(mac.b.Root(), rootParent, "IOPower");
  mac.b.Attach(rootParent, connection, "IOPower");
  mac.b.Attach(connection, mac.rootDomain, "IOPower");
}

}  // namespace

void AddPlatform(SampleMac& mac) {
  // The model is published as bytes with a closing zero, while the entry's name is the same text
  // without it.
  mac.platform = mac.b.Add(mac.b.Root(), "IOPlatformExpertDevice", "SampleBook1,1", {},
                           {{"model", Bytes({'S', 'a', 'm', 'p', 'l', 'e', 'B', 'o', 'o', 'k', '1', ',', '1', 0})},
                            {"IOPlatformSerialNumber", Text("000000000000")},
                            {"IOPlatformUUID", Text("00000000-0000-0000-0000-000000000000")},
                            {"manufacturer", Text("Sample Computer Works")}, {"IOBusyInterest", Text("IOCommand is not serializable")}});
  mac.b.Attach(mac.b.Root(), mac.platform, "IODeviceTree");
  // Renames the entry in one plane, so device tree paths start at "/" while IOService keeps
  // "SampleBook1,1".
  mac.b.Rename(mac.platform, "IODeviceTree", "/");
  mac.b.SetCounts(mac.platform, 28, 0);
  mac.expert = mac.b.Add(mac.platform, "SampleACPIPlatformExpert", "SampleACPIPlatformExpert", {},
                         {{"ACPI Statistics", Dictionary({{"GpeCount", Integer(4)}, {"SciCount", Integer(4)}, {"MethodCount", Integer(412)}})}});
  // Needs the platform device as parent, and has to come before the backlight and the PCI root
  // bridge ask for power connections.
  AddPowerRoot(mac);
  const EntryIndex cpus = mac.b.Detached("IOPlatformDevice", "cpus", {{"#address-cells", Bytes({1, 0, 0, 0})}});
  mac.b.Attach(mac.platform, cpus, "IODeviceTree");
  AddProcessors(mac, cpus);
  AddAcpiDevices(mac);
  AddDeviceTreeNodes(mac);
  // Becomes the device tree parent of the PCI devices on the root bus.
  mac.pci0 = mac.b.Add(mac.expert, "IOACPIPlatformDevice", "PCI0", "0", {{"name", Text("PNP0A08")}, {"_UID", Text("0")}});
  mac.b.Attach(mac.platform, mac.pci0, "IODeviceTree", "0");
  // The driver of the host bridge, and the IOService parent of those same PCI devices; it has no
  // entry in the device tree.
  mac.pciRoot = mac.b.Add(mac.pci0, "SamplePCIRootBridge", "SamplePCIRootBridge", {},
                          {{"IOPCIConfigured", Boolean(true)}, {"IOPowerManagement", PowerManagement(2, 2)}});
  mac.PowerChild(mac.pciRoot);
}

}  // namespace kzr::gen
