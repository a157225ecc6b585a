// The sample Mac that the project ships: a laptop of an invented make ("SampleBook1,1") with
// its platform, graphics, USB, storage, network, audio and embedded controllers, described
// area by area, in the IOService, IODeviceTree, IOUSB and IOPower planes.
#ifndef KZR_GEN_SAMPLE_DESCRIPTION_H
#define KZR_GEN_SAMPLE_DESCRIPTION_H

#include "sample_builder.h"

#include <snapshot/registry_model.h>

#include <string>
#include <vector>

namespace kzr::gen {

const std::vector<ClassDeclaration>& SampleClasses();

// The whole sample registry.
snapshot::RegistryModel MakeSampleRegistry();

// What the areas share while the sample is described.
struct SampleMac {
  explicit SampleMac(SampleBuilder& builder) : b(builder) {}

  // An IOPCIDevice under `bridge` (IOService) and `deviceTreeParent` (IODeviceTree), at `location`.
  EntryIndex PciDevice(EntryIndex bridge, EntryIndex deviceTreeParent, const std::string& name, const std::string& location,
                       int deviceId, int classCode);
  // Puts `driver` below the power root domain in IOPower, through an IOPowerConnection of its own.
  void PowerChild(EntryIndex driver);

  SampleBuilder& b;
  EntryIndex platform = 0;    // the IOPlatformExpertDevice, "/" in IODeviceTree
  EntryIndex expert = 0;      // the platform expert driver
  EntryIndex pci0 = 0;        // the ACPI host bridge device
  EntryIndex pciRoot = 0;     // the PCI root bridge driver
  EntryIndex rootDomain = 0;  // the power root domain
};

// The areas, in the order MakeSampleRegistry describes them.
void AddPlatform(SampleMac& mac);
void AddGraphics(SampleMac& mac);
void AddUsb(SampleMac& mac);
void AddStorage(SampleMac& mac);
void AddNetworkAndAudio(SampleMac& mac);
void AddEmbeddedControllers(SampleMac& mac);
void AddResources(SampleMac& mac);

// Property tables that several areas use.
PropertyDictionary PciProperties(int deviceId, int classCode);
PropertyValue PowerManagement(int currentState, int maxState);
// A block-storage driver's "Statistics": its twelve counters, or only the read counters of a
// driver that publishes no write counters.
PropertyDictionary BlockStorageDriverProperties(int64_t seed, bool writes = true);
PropertyDictionary MediaProperties(const std::string& bsdName, int64_t size, bool whole, const std::string& content);
// The entries of a whole disk below its driver: the disk media, its BSD client, a partition
// scheme and one media (with a BSD client) per named partition; sizes in bytes.
void AddDiskMedia(SampleMac& mac, EntryIndex driver, const std::string& mediaName, const std::string& bsdName, int64_t size,
                  const std::string& scheme, const std::vector<std::pair<std::string, int64_t>>& partitions);

}  // namespace kzr::gen

#endif
