// The short soak: 1,000 of the monitor's rounds over the largest real save. After the 100th, no
// I/O Kit handle, CF object, host object or host string is added by a round, every round reads
// what the first read, and (outside the sanitizers and valgrind, whose own bookkeeping grows)
// resident memory stays put. `make soak` runs the long one.
#include <IOKitStandIn.h>
#include <gtest/gtest.h>
#include <valgrind/valgrind.h>

#include <sstream>

#include "soak/soak.h"
#include "support/balanced_books.h"

namespace kzr::soak {
namespace {

constexpr long kRounds = 1000;
constexpr long kCheckpoint = 100;

// AddressSanitizer's build, as gcc says it (__SANITIZE_ADDRESS__) and as clang does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Resident memory is judged where only the program's own heap moves it.
bool ResidentMemoryJudged() { return !kAddressSanitizer && RUNNING_ON_VALGRIND == 0; }

class ShortSoakTest : public BalancedBooksTest {
 protected:
  void SetUp() override {
    FreeAtOnce();
    BalancedBooksTest::SetUp();
  }
};

TEST_F(ShortSoakTest, RoundsAfterTheFirstHundredAddNothing) {
  host::Host monitored({.version = 2019.1, .siblings = host::SiblingClasses::kAll});
  std::string error;
  if (!LoadLargestSave(&error)) GTEST_SKIP() << error;
  std::ostringstream lines;
  {
    Monitor monitor(monitored, "IOMedia");
    const SoakRun run = RunRounds(monitor, kRounds, kCheckpoint, lines);
    EXPECT_GT(run.firstReading.drives, 0);
    EXPECT_GT(run.firstReading.counters, 0);
    EXPECT_GT(run.firstReading.performanceValues, 0);
    EXPECT_GT(run.firstReading.matches, 0);
    EXPECT_EQ(run.otherReadings, 0);
    Figures end = run.atEnd;
    if (!ResidentMemoryJudged()) end.residentKiB = run.atCheckpoint.residentKiB;
    EXPECT_EQ(Differences(run.atCheckpoint, end), "") << lines.str();
  }
  iokit::ResetRegistry();
}

}  // namespace
}  // namespace kzr::soak
