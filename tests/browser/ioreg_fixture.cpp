// The ioreg tests' registry, described with the sample generator's builder.
#include "ioreg_fixture.h"

#include <sample_builder.h>

namespace kzr::browser_test {
namespace {

// Writes by index into a finished model. A busy time of 0 and one of nullopt both leave the time
// out of an entry's line, but 0 still gives the archive form an IOServiceBusyTime of 0.
void SetState(snapshot::RegistryModel& model, snapshot::EntryIndex entry, uint64_t state, std::optional<uint64_t> busyTimeNs) {
  model.entries[entry].status.serviceState = state;
  model.entries[entry].status.busyTimeNs = busyTimeNs;
}

}  // namespace

snapshot::RegistryModel MakeIoregRegistry() {
  // Each pair is a class and its superclass. MiniDisk goes through MiniBlock so that a search for
  // MiniBlock has to follow the chain to find the disk.
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"IOPlatformExpertDevice", "IOService"},
                              {"MiniBridge", "IOService"}, {"MiniBlock", "IOService"}, {"MiniDisk", "MiniBlock"},
                              {"MiniPort", "IOService"}, {"MiniResources", "IOService"}});
  // The entries are added depth first, the order in which the expected texts number them from
  // 0x100000100 (Root) to 0x100000105 (Keys).
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Mini1,1");
  const auto bridge = builder.Add(platform, "MiniBridge", "PCI0", "0",
                                  {{"Config", gen::Dictionary({{"Lanes", gen::Integer(4)}})},
                                   {"Note", gen::Text("a bridge whose note runs on past the eighty columns of a terminal, and on")}});
  const auto disk = builder.Add(bridge, "MiniDisk", "Disk", "1",
                                {{"Size", gen::Integer(512)}, {"Removable", gen::Boolean(true)}, {"Serial", gen::Bytes({'A', '1', '2', 0})}});
  builder.SetCounts(disk, 4, 1);
  const auto port = builder.Add(bridge, "MiniPort", "Port", "", {{"Speed", gen::Integer(480)}});
  builder.Add(platform, "MiniResources", "Keys", "", {{"IOKit", gen::Text("IOService")}});
  snapshot::RegistryModel model = builder.Finish();
  using snapshot::kServiceInactiveState, snapshot::kServiceMatchedState, snapshot::kServiceRegisteredState;
  // 12500000 ns is 12.5 ms and prints as "12 ms". Root and Keys get no state, so their lines show
  // none.
  SetState(model, platform, kServiceRegisteredState | kServiceMatchedState, 12500000);
  SetState(model, bridge, kServiceRegisteredState | kServiceMatchedState, 3000000);
  SetState(model, disk, kServiceRegisteredState, 0);
  SetState(model, port, kServiceInactiveState | kServiceRegisteredState | kServiceMatchedState, std::nullopt);
  return model;
}

}  // namespace kzr::browser_test
