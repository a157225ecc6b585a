// Loading the soak's save and running its rounds (soak.h).
#include "soak/soak.h"

#include <snapshot/snapshot_loader.h>

#include <filesystem>

#include "support/largest_save.h"

namespace kzr::soak {

std::optional<std::string> LoadLargestSave(std::string* error) {
  const std::filesystem::path save = LargestExplorerSave(std::filesystem::path(KZR_SHARED_DIR) / "registry-dumps");
  if (save.empty()) {
    *error = "no explorer's save in " KZR_SHARED_DIR "/registry-dumps";
    return std::nullopt;
  }
  if (std::optional<std::string> refused = snapshot::LoadSnapshots({{save.string(), ""}})) {
    *error = *refused;
    return std::nullopt;
  }
  return save.filename().string();
}

SoakRun RunRounds(Monitor& monitor, long rounds, long checkpoint, std::ostream& out) {
  SoakRun run;
  for (long round = 1; round <= rounds; ++round) {
    const RoundReading reading = monitor.Round();
    if (round == 1) run.firstReading = reading;
    if (!(reading == run.firstReading)) ++run.otherReadings;
    // Rounds count from 1. With `checkpoint` outside 1 to `rounds`, atCheckpoint would stay all
    // zeros.
    if (round == checkpoint) {
      run.atCheckpoint = CurrentFigures();
      out << FiguresLine(round, run.atCheckpoint) << std::endl;
    }
  }
  run.atEnd = CurrentFigures();
  out << FiguresLine(rounds, run.atEnd) << std::endl;
  return run;
}

}  // namespace kzr::soak
