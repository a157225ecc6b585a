// kzr-soak: the monitor's rounds over the largest real save in one process, printing the four
// figures after the checkpoint round and after the last; exits 1 when they differ or a round
// read something else than the first (`make soak`: 100,000 rounds, checkpoint 1,000).
//   kzr-soak [--rounds N] [--checkpoint N] [--match CLASS]
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "api/host.h"
#include "soak/soak.h"

namespace {

struct Options {
  long rounds = 100000;
  long checkpoint = 1000;
  std::string matchedClass = "IOMedia";
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rounds") == 0) {
      options.rounds = std::atol(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--checkpoint") == 0) {
      options.checkpoint = std::atol(argv[i + 1]);
    } else if (std::strcmp(argv[i], "--match") == 0) {
      options.matchedClass = argv[i + 1];
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && options.checkpoint >= 1 && options.rounds >= options.checkpoint;
}

// Prints what the run read and how the figures moved; true when nothing moved.
bool Report(const kzr::soak::SoakRun& run) {
  const kzr::soak::RoundReading& first = run.firstReading;
  std::cout << "each round: " << first.drives << " drives (" << first.counters << " counters), " << first.performanceValues
            << " performance statistics, " << first.matches << " matches (" << first.propertiesText
            << " characters of properties)" << std::endl;
  const std::string moved = kzr::soak::Differences(run.atCheckpoint, run.atEnd);
  if (run.otherReadings != 0) std::cout << "kzr-soak: " << run.otherReadings << " rounds read otherwise" << std::endl;
  if (!moved.empty()) std::cout << "kzr-soak: the figures moved: " << moved << std::endl;
  return run.otherReadings == 0 && moved.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: kzr-soak [--rounds N] [--checkpoint N] [--match CLASS]" << std::endl;
    return 2;
  }
  kzr::soak::FreeAtOnce();
  kzr::host::Host host({.version = 2019.1, .siblings = kzr::host::SiblingClasses::kAll});
  std::string error;
  const std::optional<std::string> save = kzr::soak::LoadLargestSave(&error);
  if (!save) {
    std::cerr << "kzr-soak: " << error << std::endl;
    return 2;
  }
  std::cout << "kzr-soak: " << options.rounds << " rounds over " << *save << ", MatchingServices(" << options.matchedClass
            << ")" << std::endl;
  kzr::soak::Monitor monitor(host, options.matchedClass);
  return Report(kzr::soak::RunRounds(monitor, options.rounds, options.checkpoint, std::cout)) ? 0 : 1;
}
