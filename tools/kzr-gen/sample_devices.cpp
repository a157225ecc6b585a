// The sample's network, card reader, expansion port and audio on the PCI bus.
#include "sample_description.h"

namespace kzr::gen {

namespace {

// A PCIe root port with a bridge below it and one device on the far side; returns the device.
EntryIndex AddBridgedDevice(SampleMac& mac, const std::string& port, const std::string& location, const std::string& device) {
  // The root port itself: under the root bridge driver in IOService and under the host bridge
  // device in IODeviceTree.
  const EntryIndex portDevice = mac.PciDevice(mac.pciRoot, mac.pci0, port, location, 0x1e10, 0x0604);
  // The bridge driver is entered in IOService alone, which is why the next call needs two
  // different parents.
  const EntryIndex bridge = mac.b.Add(portDevice, "IOPCI2PCIBridge", "IOPCI2PCIBridge");
  // In IOService the device is a child of the bridge driver; in IODeviceTree, where that driver
  // has no entry, it is a child of the port. Each device made here gets the same device id and
  // class code, whatever its name.
  return mac.PciDevice(bridge, portDevice, device, "0", 0x16b4, 0x0200);
}

// A PCIe port to an expansion bridge with four downstream bridges and nothing behind them yet.
void AddExpansionPort(SampleMac& mac) {
  // The returned device is the upstream side of the expansion bridge and becomes the device tree
  // parent of the four downstream ones.
  const EntryIndex expansion = AddBridgedDevice(mac, "RP05", "1c,4", "UPSB");
  const EntryIndex bridge = mac.b.Add(expansion, "IOPCI2PCIBridge", "IOPCI2PCIBridge");
  for (int i = 0; i < 4; ++i) {
    // The counter gives both name and location: for 2, the device is "DSB2" at "2".
    const EntryIndex downstream = mac.PciDevice(bridge, expansion, "DSB" + std::to_string(i), std::to_string(i), 0x1547, 0x0604);
    mac.b.Add(downstream, "IOPCI2PCIBridge", "IOPCI2PCIBridge", {}, {{"IOPCIHotPlug", Boolean(true)}});
  }
}

// The BSD name is also the entry's name. The unit is passed separately and must match the number
// in that name, as with "en1" and 1; unit 0 marks the primary interface.
void AddNetworkInterface(SampleMac& mac, EntryIndex controller, const char* className, const std::string& bsdName, int unit) {
  mac.b.Add(controller, className, bsdName, {},
            {{"BSD Name", Text(bsdName)}, {"IOInterfaceUnit", Integer(unit)}, {"IOInterfaceType", Integer(6)},
             {"IOMaxTransferUnit", Integer(1500)}, {"IOBuiltin", Boolean(true)}, {"IOPrimaryInterface", Boolean(unit == 0)},
             {"IOMACAddress", Bytes({0, 0, 0, 0, 0, 0})}});
}

void AddNetwork(SampleMac& mac) {
  // The port, bridge and device are made first, inside the argument, because the driver needs the
  // device's index as its parent.
  const EntryIndex ethernet = mac.b.Add(AddBridgedDevice(mac, "RP01", "1c", "ETH0"), "SampleEthernet", "SampleEthernet", {},
                                        {{"IOLinkStatus", Integer(3)}, {"IOLinkSpeed", Integer(1'000'000'000)},
                                         {"IOMACAddress", Bytes({0, 0, 0, 0, 0, 0})}, {"IOFeatures", Integer(0x1f)}});
  AddNetworkInterface(mac, ethernet, "IOEthernetInterface", "en0", 0);
  // The controller's driver joins the power plane, not the interface below it.
  mac.PowerChild(ethernet);
  const EntryIndex wireless = mac.b.Add(AddBridgedDevice(mac, "RP02", "1c,1", "ARPT"), "SampleWireless", "SampleWireless", {},
                                        {{"IO80211CountryCode", Text("FR")}, {"IO80211Locale", Text("ETSI")},
                                         {"TX Power Limit", Real(18.5)}, {"IOLinkStatus", Integer(3)}});
  AddNetworkInterface(mac, wireless, "IO80211Interface", "en1", 1);
  mac.PowerChild(wireless);
  const EntryIndex reader = AddBridgedDevice(mac, "RP03", "1c,2", "SDXC");
  // With no card present there is no media below the reader, and it gets no power connection.
  mac.b.Add(reader, "SampleSDCardReader", "SampleSDCardReader", {}, {{"Card Present", Boolean(false)}, {"Max Clock", Integer(208'000'000)}});
}

// One flag switches the whole engine. Output gives state 1, two stream clients and a level of -12;
// input gives state 0, no clients and -30.
void AddAudioEngine(SampleMac& mac, EntryIndex device, const std::string& description, bool output) {
  const EntryIndex engine = mac.b.Add(device, "IOAudioEngine", "IOAudioEngine", {},
                                      {{"IOAudioEngineDescription", Text(description)},
                                       {"IOAudioEngineSampleRate", Dictionary({{"IOAudioSampleRateWholeNumber", Integer(44'100)},
                                                                               {"IOAudioSampleRateFraction", Integer(0)}})},
                                       {"IOAudioEngineState", Integer(output ? 1 : 0)}});
  // Location and direction run opposite ways: an output stream sits at "1" with direction 0, an
  // input stream at "0" with direction 1.
  mac.b.Add(engine, "IOAudioStream", "IOAudioStream", std::to_string(output ? 1 : 0),
            {{"IOAudioStreamDirection", Integer(output ? 0 : 1)}, {"IOAudioStreamNumClients", Integer(output ? 2 : 0)}});
  // Channels count from 1, giving a left-over-free pair of level controls with the ids 1 and 2.
  // The values set must lie between the published limits of -96 and 0.
  for (int channel = 1; channel <= 2; ++channel) {
    mac.b.Add(engine, "IOAudioLevelControl", "IOAudioLevelControl", {},
              {{"IOAudioControlChannelID", Integer(channel)}, {"IOAudioControlValue", Integer(output ? -12 : -30)},
               {"IOAudioLevelControlMinValue", Integer(-96)}, {"IOAudioLevelControlMaxValue", Integer(0)},
               {"IOAudioLevelControlMinDB", Real(-96.0)}});
  }
  mac.b.Add(engine, "IOAudioToggleControl", "IOAudioToggleControl", {}, {{"IOAudioControlValue", Integer(0)}});
}

void AddAudio(SampleMac& mac) {
  const EntryIndex hda = mac.PciDevice(mac.pciRoot, mac.pci0, "HDEF", "1b", 0x1e20, 0x0403);
  const EntryIndex controller = mac.b.Add(hda, "SampleHDAController", "SampleHDAController", {}, {{"CodecCount", Integer(1)}});
  // The upper 16 bits, 0x4b5a, are the same vendor number that PciProperties publishes.
  const EntryIndex codec = mac.b.Add(controller, "SampleHDACodec", "SampleHDACodec", "0", {{"IOHDACodecVendorID", Integer(0x4b5a0269)}});
  const EntryIndex device = mac.b.Add(codec, "SampleAudioDevice", "SampleAudioDevice", {},
                                      {{"IOAudioDeviceName", Text("Audio intégré")}, {"IOAudioDeviceManufacturerName", Text("Sample")},
                                       {"IOAudioDeviceTransportType", Integer(0x626c746e)}});
  AddAudioEngine(mac, device, "Sortie intégrée", true);
  AddAudioEngine(mac, device, "Entrée intégrée", false);
  // One connection for the audio device covers both engines, which get none of their own.
  mac.PowerChild(device);
}

}  // namespace

// Each of the three needs pciRoot and pci0, and the network and audio also need rootDomain, so
// AddPlatform has to run first.
void AddNetworkAndAudio(SampleMac& mac) {
  AddNetwork(mac);
  AddExpansionPort(mac);
  AddAudio(mac);
}

}  // namespace kzr::gen
