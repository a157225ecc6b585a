// The soak's four figures: open I/O Kit handles, live CF objects, live host objects and strings,
// and the process's resident memory, read at a round and compared with those of another.
#ifndef KZR_TESTS_SOAK_FIGURES_H
#define KZR_TESTS_SOAK_FIGURES_H

#include <cstddef>
#include <string>

namespace kzr::soak {

struct Figures {
  size_t ioHandles = 0;
  size_t cfObjects = 0;
  size_t hostObjects = 0;
  size_t hostStrings = 0;
  size_t residentKiB = 0;  // what /proc/self/statm says is resident
};

Figures CurrentFigures();

// "round 1000: I/O Kit handles 2, CF objects 41234, host objects 1, host strings 0, resident 23456 KiB"
std::string FiguresLine(long round, const Figures& figures);

// Resident memory may move by a few pages as the C library's heap settles; more than this is
// memory the rounds kept.
constexpr size_t kResidentSlackKiB = 256;

// What differs between the figures of two rounds, one clause each; empty when the counts are the
// same and the resident memory grew by no more than kResidentSlackKiB.
std::string Differences(const Figures& earlier, const Figures& later);

}  // namespace kzr::soak

#endif
