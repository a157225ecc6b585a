// A registry for the ioreg command's tests, small enough to print whole, written as the
// `ioreg -a` list it would be (so that its entry lines have ids, states and busy times):
//
//   Root                     IORegistryEntry
//     Mini1,1                IOPlatformExpertDevice, registered, matched, active, 12 ms busy
//       PCI0@0               MiniBridge, "Config" = {"Lanes"=4}, a "Note" of 90 characters
//         Disk@1             MiniDisk (a MiniBlock), registered, !matched, busy 1, retain 4,
//                            "Size" = 512, "Removable" = Yes, "Serial" = <"A12">
//         Port               MiniPort, inactive, "Speed" = 480
//       Keys                 MiniResources (no state), "IOKit" = "IOService"
#ifndef KZR_TESTS_BROWSER_IOREG_FIXTURE_H
#define KZR_TESTS_BROWSER_IOREG_FIXTURE_H

#include <snapshot/registry_model.h>

namespace kzr::browser_test {

snapshot::RegistryModel MakeIoregRegistry();

}  // namespace kzr::browser_test

#endif
