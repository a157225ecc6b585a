// The hand-drawn registry, described with the sample generator's builder.
#include "tiny_registry.h"

#include <sample_builder.h>

namespace kzr::browser_test {

snapshot::RegistryModel MakeTinyRegistry() {
  gen::SampleBuilder builder({{"IORegistryEntry", ""}, {"IOService", "IORegistryEntry"}, {"TinyBus", "IOService"},
                              {"TinyDevice", "IOService"}, {"TinyBlockDriver", "IOService"},
                              {"TinyDiskDriver", "TinyBlockDriver"}});
  const auto a = builder.Add(builder.Root(), "TinyBus", "A", "1");
  builder.Add(a, "TinyDevice", "A1");
  builder.Add(a, "TinyDevice", "A2", "2");
  const auto b = builder.Add(builder.Root(), "TinyBus", "B");
  builder.SetCounts(builder.Add(b, "TinyDiskDriver", "B1"), 4, 1);
  builder.Add(builder.Root(), "TinyDevice", "");
  const auto disk = builder.Add(builder.Root(), "TinyDevice", "Disk \"Q\" \\ \xCE\xA9");
  builder.Attach(builder.Root(), disk, "IODeviceTree");
  builder.Rename(disk, "IODeviceTree", "Disk Q");
  return builder.Finish();
}

}  // namespace kzr::browser_test
