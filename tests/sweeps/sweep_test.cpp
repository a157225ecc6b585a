// The sweeps' fixture (sweep_test.h).
#include "sweeps/sweep_test.h"

#include <IOKitStandIn.h>

#include "sweeps/scenario.h"

namespace sweeps {
namespace {

// Runs the scenario between two snapshots of the books and turns their difference into text, which
// is empty when the run is balanced. SetUp takes a further snapshot before it builds the registry,
// and TearDown compares with it only after the registry is gone, so the registry's own objects do
// not count as left over. RunUnbalanced sets leaky_, which makes TearDown declare the remainder as
// held before the base class closes the books.
kzr::Books Difference(const kzr::Books& now, const kzr::Books& before) {
  return {now.hostObjects - before.hostObjects, now.hostStrings - before.hostStrings,
          now.hostStringData - before.hostStringData, now.ioHandles - before.ioHandles,
          now.cfObjects - before.cfObjects};
}

// The counts that moved, as "host objects +3 CF objects -1"; empty when none did.
std::string Moved(const kzr::Books& moved) {
  std::string text;
  auto add = [&](const char* what, long delta) {
    // A negative delta brings its own minus sign from to_string, so only the plus is added.
    if (delta != 0) text += std::string(" ") + what + " " + (delta > 0 ? "+" : "") + std::to_string(delta);
  };
  add("host objects", moved.hostObjects);
  add("host strings", moved.hostStrings);
  add("string data", moved.hostStringData);
  add("I/O Kit handles", moved.ioHandles);
  add("CF objects", moved.cfObjects);
  return text;
}

std::string Joined(const std::vector<std::string>& reports) {
  std::string text;
  for (const std::string& report : reports) text += "\n  " + report;
  return text;
}

}  // namespace

std::unique_ptr<ScenarioFiles> SweepTest::files_;
// A host without a version has an entry of its own: an empty optional is a valid key and sorts
// before every number.
std::map<std::optional<double>, Observations> SweepTest::soundRuns_;

void SweepTest::SetUpTestSuite() { files_ = std::make_unique<ScenarioFiles>(); }

// The sound runs name the suite's files: they go with them.
void SweepTest::TearDownTestSuite() {
  soundRuns_.clear();
  files_.reset();
}

void SweepTest::SetUp() {
  kzr::iokit::ResetRegistry();
  kzr::BalancedBooksTest::SetUp();
  opened_ = CurrentBooks();
  registry_ = std::make_unique<ScenarioRegistry>(*files_);
}

void SweepTest::TearDown() {
  registry_.reset();
  kzr::iokit::ResetRegistry();
  if (leaky_) StillHolds(Difference(CurrentBooks(), opened_));
  kzr::BalancedBooksTest::TearDown();
}

Observations SweepTest::RunBalanced(Host& host, const std::string& run) {
  const kzr::Books before = CurrentBooks();
  Observations seen = RunScenario(host);
  // The host is still alive here, so what it held before the run stands in both snapshots and
  // cancels out.
  EXPECT_EQ(Moved(Difference(CurrentBooks(), before)), "") << run << " did not give back what it took";
  const std::string misuse = Joined(TakeHostMisuses()) + Joined(TakeStringMisuses()) + Joined(TakeIOKitMisuses()) +
                             Joined(TakeCFMisuses()) + Joined(TakeFileManagerMisuses());
  EXPECT_EQ(misuse, "") << run << " caused misuse";
  return seen;
}

Observations SweepTest::RunUnbalanced(Host& host) {
  Observations seen = RunScenario(host);
  leaky_ = true;
  TakeHostMisuses();
  TakeStringMisuses();
  TakeIOKitMisuses();
  TakeCFMisuses();
  TakeFileManagerMisuses();
  return seen;
}

const Observations& SweepTest::SoundRun(std::optional<double> version) {
  auto found = soundRuns_.find(version);
  if (found != soundRuns_.end()) return found->second;
  Host host({.version = version, .siblings = kzr::host::SiblingClasses::kAll});
  // This runs over the registry of whichever test asks first, so the registry must be built alike
  // in every test. The reference stays valid while other versions are added, since a std::map does
  // not move its elements, and ends with the clear in TearDownTestSuite.
  return soundRuns_[version] = RunScenario(host);
}

}  // namespace sweeps
