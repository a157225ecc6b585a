// What a disk and GPU monitor does each second, as host code on the host stand-in: one
// DarwinDriveStatisticsKZR walk kept open and started again with Reset, each driver's counters
// read with the statistics keys, the accelerator's PerformanceStatistics, one MatchingServices
// and the Properties of each match. Every reference a round takes is given up before it ends.
#ifndef KZR_TESTS_SOAK_MONITOR_H
#define KZR_TESTS_SOAK_MONITOR_H

#include <cstdint>
#include <string>

#include "api/host.h"

namespace kzr::soak {

// What one round read; every round over the same registry reads the same.
struct RoundReading {
  int drives = 0;               // drivers NextDrive gave before nil
  int counters = 0;             // of their "Statistics", the bytes read and written found
  int64_t performanceValues = 0;  // pairs of PerformanceStatistics
  int matches = 0;              // nodes MatchingServices gave
  int64_t propertiesText = 0;   // characters of the matches' Properties as host values
  bool operator==(const RoundReading&) const = default;
};

class Monitor {
 public:
  // Opens the drive statistics walk the monitor keeps for its life; `matchedClass` is the
  // class its MatchingServices asks for.
  Monitor(host::Host& host, const std::string& matchedClass);

  RoundReading Round();

 private:
  void ReadDrives(RoundReading& reading);
  void ReadMatches(RoundReading& reading);

  host::Host& host_;
  host::ObjectRef drives_;
  std::string matchedClass_;
};

// Turns the stand-ins' quarantines of freed objects and strings off: real Core Foundation and a
// real host free at once, so that memory stays as flat as the plug-in keeps it.
void FreeAtOnce();

}  // namespace kzr::soak

#endif
