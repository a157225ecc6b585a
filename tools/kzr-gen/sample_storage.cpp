// The sample's storage: an AHCI controller with an SSD, a hard disk and an optical drive, an
// NVMe drive on a PCIe port, a mounted disk image, and the block-storage drivers' "Statistics"
// (the optical drive's without the write counters).
#include "sample_description.h"

#include <utility>

namespace kzr::gen {

namespace {

// Builds three storage chains: an AHCI controller with six ports, an NVMe drive behind a PCIe
// bridge and a disk image. Each chain leads down to a block-storage driver, whose counters
// BlockStorageDriverProperties works out from a seed. For a disk, the driver then goes to
// AddDiskMedia, which adds the whole-disk media, the partition scheme and the partitions; the
// optical drive ends at its driver. The callers choose the BSD names, so these have to be kept
// distinct by hand. The table holds the content types for GUID partitions.
constexpr const char* kPartitionTypes[] = {"C12A7328-F81F-11D2-BA4B-00A0C93EC93B", "48465300-0000-11AA-AA11-00306543ECAC"};

// Used for whole disks and partitions alike.
EntryIndex AddBsdClient(SampleMac& mac, EntryIndex media) {
  return mac.b.Add(media, "IOMediaBSDClient", "IOMediaBSDClient", {}, {{"IOMajorNumber", Integer(1)}});
}

// The model is used for the product name and, with " Media" added, for the name of the disk's
// media.
void AddAhciDisk(SampleMac& mac, EntryIndex port, const std::string& model, const std::string& bsdName, int64_t size,
                 const std::vector<std::pair<std::string, int64_t>>& partitions, bool solidState) {
  const EntryIndex disk = mac.b.Add(port, "SampleAHCIDisk", "SampleAHCIDisk", {},
                                    {{"Device Characteristics", Dictionary({{"Product Name", Text(model)},
                                                                            {"Serial Number", Text("00000000000000000000")},
                                                                            {"Medium Type", Text(solidState ? "Solid State" : "Rotational")},
                                                                            {"Logical Block Size", Integer(512)}})},
                                     {"Protocol Characteristics", Dictionary({{"Physical Interconnect", Text("SATA")},
                                                                              {"Physical Interconnect Location", Text("Internal")}})}});
  // The size in millions of bytes is the seed, so the two disks get different counters. The SSD's
  // seed is 512110, which gives 1843211 + 512110 * 17 = 10549081 reads.
  const EntryIndex driver = mac.b.Add(disk, "SampleAHCIDiskDriver", "SampleAHCIDiskDriver", {}, BlockStorageDriverProperties(size / 1'000'000));
  AddDiskMedia(mac, driver, model + " Media", bsdName, size, "GUID_partition_scheme", partitions);
  mac.PowerChild(driver);
}

void AddOpticalDrive(SampleMac& mac, EntryIndex port) {
  const EntryIndex device = mac.b.Add(port, "IOSCSIPeripheralDeviceType05", "IOSCSIPeripheralDeviceType05", {},
                                      {{"Vendor Identification", Text("Sample")}, {"Product Identification", Text("DVD-RW SD-8A8")}});
  const EntryIndex services = mac.b.Add(device, "IODVDServices", "IODVDServices");
  // Seed 0 gives the base count of 1843211 reads with no errors or retries, and passing false
  // leaves six of the twelve counters.
  mac.b.Add(services, "IODVDBlockStorageDriver", "IODVDBlockStorageDriver", {}, BlockStorageDriverProperties(0, false));
}

void AddAhci(SampleMac& mac) {
  const EntryIndex sata = mac.PciDevice(mac.pciRoot, mac.pci0, "SATA", "1f,2", 0x1e03, 0x0106);
  const EntryIndex controller = mac.b.Add(sata, "SampleAHCIController", "SampleAHCIController", {}, {{"PortCount", Integer(6)}});
  // The first three ports get a device; ports 3 to 5 stay empty but are still published.
  for (int i = 0; i < 6; ++i) {
    const EntryIndex port = mac.b.Add(controller, "IOAHCIDevice", "PRT" + std::to_string(i), std::to_string(i),
                                      {{"UnitNumber", Integer(i)}, {"Link Speed", Text(i < 2 ? "6 Gigabit" : "none")}});
    // Changes the name for the device tree alone; in IOService the ports remain "PRT0" to "PRT5".
    mac.b.Rename(port, "IODeviceTree", "PMP");
    if (i == 0) {
      // The partitions add up to 512110149632 bytes, 40960 less than the disk. AddDiskMedia does
      // not compare the sizes, so a changed list has to be checked against the disk by hand.
      AddAhciDisk(mac, port, "SampleSSD SM0512", "disk0", 512'110'190'592LL,
                  {{"EFI System Partition", 209'715'200LL}, {"Système", 511'250'432'000LL}, {"Recovery", 650'002'432LL}}, true);
    } else if (i == 1) {
      AddAhciDisk(mac, port, "SampleHDD HD1000", "disk1", 1'000'204'886'016LL,
                  {{"EFI System Partition", 209'715'200LL}, {"Données", 999'860'912'128LL}}, false);
    } else if (i == 2) {
      AddOpticalDrive(mac, port);
    }
  }
}

void AddNvme(SampleMac& mac) {
  // The port, bridge and device follow the usual pattern: the bridge driver is the IOService
  // parent of the drive, and the port is its device tree parent.
  const EntryIndex bridgeDevice = mac.PciDevice(mac.pciRoot, mac.pci0, "RP04", "1c,3", 0x1e16, 0x0604);
  const EntryIndex bridge = mac.b.Add(bridgeDevice, "IOPCI2PCIBridge", "IOPCI2PCIBridge");
  const EntryIndex device = mac.PciDevice(bridge, bridgeDevice, "SSD0", "0", 0xa804, 0x0108);
  const EntryIndex controller = mac.b.Add(device, "SampleNVMeController", "SampleNVMeController", {},
                                          {{"Controller Characteristics", Dictionary({{"Model Number", Text("Sample NVMe 256")},
                                                                                      {"Firmware Revision", Text("1.2.0")}})}});
  const EntryIndex nameSpace = mac.b.Add(controller, "IONVMeBlockStorageDevice", "IONVMeBlockStorageDevice", "1");
  // Seed 77 gives 1844520 reads, 2 read errors and 2 retries.
  const EntryIndex driver = mac.b.Add(nameSpace, "IOBlockStorageDriver", "IOBlockStorageDriver", {}, BlockStorageDriverProperties(77));
  AddDiskMedia(mac, driver, "Sample NVMe 256 Media", "disk4", 256'060'514'304LL, "GUID_partition_scheme",
               {{"EFI", 209'715'200LL}, {"Scratch", 127'999'672'320LL}, {"Archiv", 127'851'126'784LL}});
  // Here the controller joins the power plane, while for an AHCI disk it is the disk's driver.
  mac.PowerChild(controller);
}

}  // namespace

// Depends on the seed alone, so the same seed gives the same counters on each run. Bytes and times
// are multiples of the operation counts, which keeps the averages constant: 45056 bytes and a
// total time of 310000 per read.
PropertyDictionary BlockStorageDriverProperties(int64_t seed, bool writes) {
  const int64_t readCount = 1'843'211 + seed * 17;
  const int64_t writeCount = 902'114 + seed * 11;
  PropertyDictionary counters = {
      {"Bytes (Read)", Integer(readCount * 45'056)}, {"Bytes (Write)", Integer(writeCount * 36'864)},
      {"Errors (Read)", Integer(seed % 3 == 0 ? 0 : 2)}, {"Errors (Write)", Integer(0)},
      {"Latency Time (Read)", Integer(readCount * 95'000)}, {"Latency Time (Write)", Integer(writeCount * 120'000)},
      {"Operations (Read)", Integer(readCount)}, {"Operations (Write)", Integer(writeCount)},
      {"Retries (Read)", Integer(seed % 5)}, {"Retries (Write)", Integer(0)},
      {"Total Time (Read)", Integer(readCount * 310'000)}, {"Total Time (Write)", Integer(writeCount * 402'000)}};
  // Selects by the end of the key, so a write counter has to keep the exact suffix "(Write)" to be
  // removed.
  if (!writes) std::erase_if(counters, [](const auto& counter) { return counter.first.ends_with("(Write)"); });
  return {{"Statistics", Dictionary(std::move(counters))}};
}

// Serves whole disks and partitions. "Leaf" is the opposite of "Whole", so a disk that carries a
// partition scheme is not published as a leaf.
PropertyDictionary MediaProperties(const std::string& bsdName, int64_t size, bool whole, const std::string& content) {
  // Takes the unit from the fifth character: "disk4s2" gives 4. The name must therefore begin with
  // four letters followed by a one-digit unit.
  return {{"BSD Name", Text(bsdName)}, {"BSD Unit", Integer(bsdName[4] - '0')},
          {"BSD Major", Integer(1)}, {"BSD Minor", Integer(static_cast<int64_t>(bsdName.size()))},
          {"Size", Integer(size)}, {"Preferred Block Size", Integer(512)}, {"Whole", Boolean(whole)},
          {"Writable", Boolean(true)}, {"Removable", Boolean(false)}, {"Ejectable", Boolean(false)},
          {"Leaf", Boolean(!whole)}, {"Open", Boolean(true)}, {"Content", Text(content)}, {"Content Hint", Text("")}};
}

void AddDiskMedia(SampleMac& mac, EntryIndex driver, const std::string& mediaName, const std::string& bsdName, int64_t size,
                  const std::string& scheme, const std::vector<std::pair<std::string, int64_t>>& partitions) {
  const EntryIndex media = mac.b.Add(driver, "IOMedia", mediaName, {}, MediaProperties(bsdName, size, true, scheme));
  AddBsdClient(mac, media);
  // Decides the class and name of the scheme's entry and the content of its partitions. A scheme
  // with any other name is treated as the FDisk kind.
  const bool guid = scheme == "GUID_partition_scheme";
  // A sibling of the disk's BSD client, and the parent of the partitions.
  const EntryIndex partitionScheme = mac.b.Add(media, guid ? "IOGUIDPartitionScheme" : "IOFDiskPartitionScheme",
                                               guid ? "IOGUIDPartitionScheme" : "IOFDiskPartitionScheme", {},
                                               {{"Content Mask", Text(scheme)}});
  for (size_t i = 0; i < partitions.size(); ++i) {
    // Slices count from 1 while the index counts from 0: the second partition of "disk0" is
    // "disk0s2", at location "2" with partition ID 2.
    const std::string slice = bsdName + "s" + std::to_string(i + 1);
    // Position picks the type: the first entry of the table for the first partition, the second
    // for those after it. Without a GUID scheme they all get "DOS_FAT_32".
    const std::string content = guid ? kPartitionTypes[i == 0 ? 0 : 1] : "DOS_FAT_32";
    const EntryIndex partition = mac.b.Add(partitionScheme, "IOMedia", partitions[i].first, std::to_string(i + 1),
                                           MediaProperties(slice, partitions[i].second, false, content));
    // Added separately because MediaProperties also describes whole disks, which have no partition
    // ID or base.
    mac.b.AddProperties(partition, {{"Partition ID", Integer(static_cast<int64_t>(i + 1))}, {"Base", Integer(20'480 + 4096 * static_cast<int64_t>(i))}});
    AddBsdClient(mac, partition);
  }
}

// A mounted disk image: the image controller under the resources, its virtual drive and disk.
void AddDiskImage(SampleMac& mac) {
  // Hangs directly from the registry root and uses no power connection, so the image needs none of
  // the indices in SampleMac.
  const EntryIndex controller = mac.b.Add(mac.b.Root(), "IOService", "IOHDIXController", {}, {{"IOHDIXVersion", Integer(595)}});
  // Class and name differ here: the general block-storage class with the name of the image's
  // drive.
  const EntryIndex drive = mac.b.Add(controller, "IOBlockStorageDevice", "IOHDIXHDDriveOutKernel", "0",
                                     {{"image-path", Text("/Users/sample/Téléchargements/Outils.dmg")},
                                      {"image-encrypted", Boolean(false)}, {"owner-uid", Integer(501)}});
  const EntryIndex driver = mac.b.Add(drive, "IOBlockStorageDriver", "IOBlockStorageDriver", {}, BlockStorageDriverProperties(5));
  // A single partition, 40960 bytes smaller than the image, so its slice is "disk5s1".
  AddDiskMedia(mac, driver, "Sample Disk Image Media", "disk5", 209'715'200LL, "GUID_partition_scheme", {{"Outils", 209'674'240LL}});
}

// The first two need the PCI indices and rootDomain from AddPlatform; none of the three uses what
// another one made.
void AddStorage(SampleMac& mac) {
  AddAhci(mac);
  AddNvme(mac);
  AddDiskImage(mac);
}

}  // namespace kzr::gen
