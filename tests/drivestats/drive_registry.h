// A registry with block-storage drivers, built in the I/O Kit stand-in for the drive statistics
// tests: below the platform, a SATA disk whose driver (of a subclass of "IOBlockStorageDriver")
// publishes all twelve counters, and a disk image whose "IOBlockStorageDriver" publishes only the
// read counters. The disk devices themselves ("IOBlockStorageDevice") are no drivers.
#ifndef KZR_TESTS_DRIVESTATS_DRIVE_REGISTRY_H
#define KZR_TESTS_DRIVESTATS_DRIVE_REGISTRY_H

#include <IOKitStandIn.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace drivestats_test {

// The counters' key texts, as block-storage drivers publish them.
extern const char* const kCounterKeys[12];

using Counters = std::vector<std::pair<std::string, int64_t>>;

struct DriveRegistry {
  // Empties the registry and builds the drives in it.
  DriveRegistry();

  kzr::iokit::EntryRef diskDriver;   // "IOAHCIBlockStorageDriver", all counters
  kzr::iokit::EntryRef imageDriver;  // "IOBlockStorageDriver", the read counters only
};

// The counters of each driver when the registry is built.
Counters DiskCounters();
Counters ImageCounters();

// Replaces the driver's "Statistics" by a dictionary of `counters`.
void SetStatistics(kzr::iokit::EntryRef driver, const Counters& counters);

}  // namespace drivestats_test

#endif
