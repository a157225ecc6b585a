// The block-storage drivers' statistics as host code reads them: DarwinDriveStatisticsKZR's
// NextDrive until nil, each driver's "CFDictionaryKZR" read with the sibling classes' own methods
// (its "Statistics" dictionary through Value, each counter through Value with the key that the
// key method gives, the key's text through StringValue). The drivers that MatchingServices
// ("IOBlockStorageDriver") lists come in the same order; each gives the driver's Path and the
// first "BSD Name" of its subtree.
#ifndef KZR_TOOLS_KZR_IOREG_STATISTICS_DRIVE_STATISTICS_H
#define KZR_TOOLS_KZR_IOREG_STATISTICS_DRIVE_STATISTICS_H

#include <optional>
#include <string>
#include <vector>

#include "reader/received_value.h"
#include "reader/registry_reader.h"

namespace kzr::ioreg {

struct DriveStatistics {
  std::optional<std::string> path;     // none where no service of that place is listed
  std::optional<std::string> bsdName;  // none where the driver's subtree has none
  std::vector<ReceivedValue> counters;  // one a counter key, nil where the driver does not publish it
};

struct DriveReport {
  std::vector<std::string> counterKeys;  // the twelve key texts, in the order of the key methods
  std::vector<DriveStatistics> drives;   // in NextDrive order
};

// Throws std::runtime_error when the plug-in has no DarwinDriveStatisticsKZR class.
DriveReport ReadDriveStatistics(RegistryReader& reader);

}  // namespace kzr::ioreg

#endif
