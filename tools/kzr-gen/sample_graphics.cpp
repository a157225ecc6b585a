// The sample's integrated graphics: three framebuffers (one driving the built-in display) and
// the accelerator that publishes "PerformanceStatistics".
#include "sample_description.h"

namespace kzr::gen {

namespace {

// Describes the graphics device and what lies below it. AddGraphics makes the PCI device, adds the
// properties peculiar to it and hands its index to AddFramebuffers and AddAccelerator, which build
// their entries under it in IOService. The accelerator carries the fixed statistics returned here.
// The device and the built-in display also join the power plane, so rootDomain must be set
// beforehand, as must pciRoot and pci0.
PropertyValue PerformanceStatistics() {
  // The memory figures fit together: 384 MiB used and 1664 MiB free make 2 GiB. System memory in
  // use is 5 GiB, which needs more than 32 bits. Most values are integers, but the last is a real
  // fraction, so a reader has to handle both kinds.
  return Dictionary({{"Device Utilization %", Integer(12)},
                     {"GPU Activity(%)", Integer(9)},
                     {"Renderer Utilization %", Integer(11)},
                     {"Tiler Utilization %", Integer(4)},
                     {"vramUsedBytes", Integer(402'653'184)},
                     {"vramFreeBytes", Integer(1'744'830'464)},
                     {"inUseSysMemoryBytes", Integer(5'368'709'120LL)},
                     {"textureCount", Integer(1520)},
                     {"hardwareWaitTime", Integer(0)},
                     {"Core Clock(MHz)", Integer(350)},
                     {"recoveryCount", Integer(0)},
                     {"GPU Core Utilization", Real(0.125)}});
}

// Index 0 is the active framebuffer: it has a pixel clock, 14 modes and power state 2 of 2. The
// others have zeros and state 1 of 2, which also changes their capability flags from 0x8000 to 2.
void AddFramebuffers(SampleMac& mac, EntryIndex gpu) {
  for (int i = 0; i < 3; ++i) {
    const EntryIndex framebuffer = mac.b.Add(gpu, "SampleFramebuffer", "SampleFramebuffer", {},
                                             {{"IOFBDependentIndex", Integer(i)}, {"IOFBGammaWidth", Integer(12)},
                                              {"IOFBCurrentPixelClock", Integer(i == 0 ? 241'500'000 : 0)},
                                              {"IOFBConfig", Dictionary({{"IOFBModeCount", Integer(i == 0 ? 14 : 0)}})},
                                              {"IOPowerManagement", PowerManagement(i == 0 ? 2 : 1, 2)}});
    mac.b.Add(framebuffer, "IOFramebufferI2CInterface", "IOFramebufferI2CInterface", {},
              {{"IOI2CBusType", Integer(1)}, {"IOI2CInterfaceID", Integer(i)}, {"IOI2CSupportedCommFlags", Integer(2)}});
    const EntryIndex connect = mac.b.Add(framebuffer, "IODisplayConnect", "display" + std::to_string(i));
    // Placed after the I2C interface and the connector, so all three framebuffers get those, while
    // "display1" and "display2" stay without a display.
    if (i != 0) continue;
    // The product name is a dictionary keyed by locale, not a plain string, and two of its texts
    // go beyond ASCII.
    const EntryIndex display = mac.b.Add(connect, "SampleDisplay", "SampleDisplay", {},
                                         {{"DisplayVendorID", Integer(0x4b5a)}, {"DisplayProductID", Integer(0xa029)},
                                          {"IODisplayEDID", Bytes({0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x12, 0x34})},
                                          {"DisplayProductName", Dictionary({{"en_US", Text("Built-in Display")},
                                                                             {"fr_FR", Text("Écran intégré")},
                                                                             {"ja_JP", Text("内蔵ディスプレイ")}})}});
    mac.PowerChild(display);
  }
}

void AddAccelerator(SampleMac& mac, EntryIndex gpu) {
  // "SchedulerState" mixes in a -1, so its elements have to be read as signed.
  const EntryIndex accelerator = mac.b.Add(gpu, "SampleGraphicsAccelerator", "SampleGraphicsAccelerator", {},
                                           {{"IOClass", Text("SampleGraphicsAccelerator")},
                                            {"IOGLBundleName", Text("SampleGLDriver")},
                                            {"IOAccelIndex", Integer(0)}, {"IOAccelRevision", Integer(2)},
                                            {"PerformanceStatistics", PerformanceStatistics()},
                                            {"SchedulerState", List({Integer(0), Integer(1), Integer(-1)})}});
  mac.b.SetCounts(accelerator, 17, 0);
  for (int i = 0; i < 4; ++i) {
    // The process number rises by 37 for each client: 180, 217, 254 and 291.
    mac.b.Add(accelerator, "IOAccelSharedUserClient", "IOAccelSharedUserClient", {},
              {{"IOUserClientCreator", Text("pid " + std::to_string(180 + 37 * i) + ", WindowServer")}});
  }
}

}  // namespace

void AddGraphics(SampleMac& mac) {
  mac.PciDevice(mac.pciRoot, mac.pci0, "MCHC", "0", 0x0104, 0x0600);
  const EntryIndex gpu = mac.PciDevice(mac.pciRoot, mac.pci0, "IGPU", "2", 0x0126, 0x0300);
  // PciDevice fills in the common PCI properties and takes no others, so these are added to the
  // finished entry.
  mac.b.AddProperties(gpu, {{"sample,ig-platform-id", Bytes({0x00, 0x00, 0x16, 0x01})},
                            {"model", Text("Sample Graphics 3000")}, {"hda-gfx", Text("onboard-1")}});
  AddFramebuffers(mac, gpu);
  AddAccelerator(mac, gpu);
  mac.PowerChild(gpu);
}

}  // namespace kzr::gen
