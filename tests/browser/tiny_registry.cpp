// The hand-drawn registry, described with the sample generator's builder.
#include "tiny_registry.h"

#include <sample_builder.h>

namespace kzr::browser_test {

// The drawing and path tests spell out this registry's output literally, so a changed name, class,
// property or order of children here must be changed there too.
snapshot::RegistryModel MakeTinyRegistry() {
  // Each pair is a class and its superclass, with a superclass listed before its subclasses. No
  // entry is a TinyBlockDriver; it is there as TinyDiskDriver's superclass.
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"TinyBus", "IOService"},
                              {"TinyDevice", "IOService"}, {"TinyBlockDriver", "IOService"},
                              {"TinyDiskDriver", "TinyBlockDriver"}, {"IOPlatformExpertDevice", "IOService"}});
  // The platform, as on a Mac: the root's first child, the one every path of a plane starts below.
  const auto platform = builder.Add(builder.Root(), "IOPlatformExpertDevice", "Tiny1,1");
  // The IODeviceTree plane holds just what is attached to it, so the platform goes in before the
  // disk is attached below it. The renames apply to that plane alone: IOService still shows
  // "Tiny1,1".
  builder.Attach(builder.Root(), platform, "IODeviceTree");
  builder.Rename(platform, "IODeviceTree", "/");
  const auto a = builder.Add(platform, "TinyBus", "A", "1",
                             {{"Config", gen::Dictionary({{"Lanes", gen::Integer(4)}, {"Vendor", gen::Text("Tiny Works")}})}});
  builder.Add(a, "TinyDevice", "A1");
  builder.Add(a, "TinyDevice", "A2", "2");
  const auto b = builder.Add(platform, "TinyBus", "B");
  // The retain count comes first, then the busy state: B1 shows RetainCount 4 and Busy 1.
  builder.SetCounts(builder.Add(b, "TinyDiskDriver", "B1", "",
                                {{"Size", gen::Integer(512)}, {"Removable", gen::Boolean(true)},
                                 {"Protocol", gen::Text("Tiny")}, {"reg", gen::Bytes({1, 2})}}),
                    4, 1);
  // The empty name makes the entry that is drawn as "(nil)".
  builder.Add(platform, "TinyDevice", "");
  const auto disk = builder.Add(platform, "TinyDevice", "Disk \"Q\" \\ \xCE\xA9");
  builder.Attach(platform, disk, "IODeviceTree");
  builder.Rename(disk, "IODeviceTree", "Disk Q");
  return builder.Finish();
}

}  // namespace kzr::browser_test
