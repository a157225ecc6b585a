// The sample registry as a whole, and the helpers that the areas share.
#include "sample_description.h"

namespace kzr::gen {

namespace {

// Runs the areas one after another over a single builder and supplies the PCI and power helpers
// they share. AddPlatform must come first, because it fills in the SampleMac indices that the
// later areas use as parents. The vendor number here goes into each PCI device's properties.
constexpr int kSampleVendor = 0x4b5a;

// Keeps the low 16 bits, lowest byte first: 0x1e57 becomes 57 1e 00 00.
PropertyValue LittleEndianWord(int value) {
  return Bytes({static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF), 0, 0});
}

}  // namespace

// The class code is shifted up by one byte: 0x0601 becomes 00 01 06 00.
PropertyDictionary PciProperties(int deviceId, int classCode) {
  return {{"vendor-id", LittleEndianWord(kSampleVendor)},
          {"device-id", LittleEndianWord(deviceId)},
          {"class-code", Bytes({0x00, static_cast<uint8_t>(classCode & 0xFF), static_cast<uint8_t>(classCode >> 8), 0})},
          {"revision-id", Bytes({0x04, 0, 0, 0})},
          {"IOPCIExpressLinkStatus", Integer(0x1012)},
          {"IOName", Text("pci4b5a," + std::to_string(deviceId))},
          {"IOPowerManagement", PowerManagement(2, 3)}};
}

// Flags depend on whether the highest state is reached: (2, 2) gives 0x8000, (2, 3) gives 2.
PropertyValue PowerManagement(int currentState, int maxState) {
  return Dictionary({{"CurrentPowerState", Integer(currentState)},
                     {"MaxPowerState", Integer(maxState)},
                     {"DevicePowerState", Integer(currentState)},
                     {"CapabilityFlags", Integer(currentState == maxState ? 0x8000 : 2)}});
}

EntryIndex SampleMac::PciDevice(EntryIndex bridge, EntryIndex deviceTreeParent, const std::string& name,
                                const std::string& location, int deviceId, int classCode) {
  const EntryIndex device = b.Add(bridge, "IOPCIDevice", name, location, PciProperties(deviceId, classCode));
  b.Attach(deviceTreeParent, device, "IODeviceTree", location);
  return device;
}

// Each call makes a fresh connection, found in IOPower alone, between the root domain and the
// driver.
void SampleMac::PowerChild(EntryIndex driver) {
  const EntryIndex connection = b.Detached("IOPowerConnection", "IOPowerConnection",
                                           {{"IOPowerManagement", PowerManagement(2, 2)}});
  b.Attach(rootDomain, connection, "IOPower");
  b.Attach(connection, driver, "IOPower");
}

snapshot::RegistryModel MakeSampleRegistry() {
  SampleBuilder builder(SampleClasses());
  SampleMac mac(builder);
  AddPlatform(mac);
  AddGraphics(mac);
  AddUsb(mac);
  AddStorage(mac);
  AddNetworkAndAudio(mac);
  AddEmbeddedControllers(mac);
  AddResources(mac);
  // Moves the model out, so the builder is not to be used after this.
  return builder.Finish();
}

}  // namespace kzr::gen
