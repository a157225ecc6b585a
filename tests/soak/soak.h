// The soak: the monitor's rounds, one after another in one process over the largest real save,
// with the figures taken after a checkpoint round and after the last, which must be the same.
#ifndef KZR_TESTS_SOAK_SOAK_H
#define KZR_TESTS_SOAK_SOAK_H

#include <optional>
#include <ostream>
#include <string>

#include "soak/figures.h"
#include "soak/monitor.h"

namespace kzr::soak {

// Fills the I/O Kit stand-in from the largest explorer's save of the shared folder's
// registry-dumps/; returns its file name, or nothing (with `error` set) when there is none or it
// does not load.
std::optional<std::string> LoadLargestSave(std::string* error);

struct SoakRun {
  RoundReading firstReading;
  long otherReadings = 0;  // rounds that read something else than the first
  Figures atCheckpoint;
  Figures atEnd;
};

// Runs `rounds` rounds (at least `checkpoint`), writing the figures' lines to `out` after the
// checkpoint round and after the last.
SoakRun RunRounds(Monitor& monitor, long rounds, long checkpoint, std::ostream& out);

}  // namespace kzr::soak

#endif
