// A registry small enough to draw by hand, for the tests of drawing, paths and matching:
//
//   Root                       IORegistryEntry
//     Tiny1,1                  IOPlatformExpertDevice (path "IOService:/")
//       A@1                    TinyBus, "Config" = {"Lanes"=4,"Vendor"="Tiny Works"}
//         A1                   TinyDevice
//         A2@2                 TinyDevice
//       B                      TinyBus
//         B1                   TinyDiskDriver (a TinyBlockDriver), busy 1, retain 4,
//                              "Size" = 512, "Removable" = Yes, "Protocol" = "Tiny", "reg" = <0102>
//       (no name)              TinyDevice
//       Disk "Q" \ Ω           TinyDevice, named "Disk Q" in IODeviceTree
//
// In IODeviceTree the root has the platform, named "/", whose one child is "Disk Q".
#ifndef KZR_TESTS_BROWSER_TINY_REGISTRY_H
#define KZR_TESTS_BROWSER_TINY_REGISTRY_H

#include <snapshot/registry_model.h>

namespace kzr::browser_test {

snapshot::RegistryModel MakeTinyRegistry();

}  // namespace kzr::browser_test

#endif
