// The fixture of the sweeps, on the shared books: the scenario's registry is built after the
// books are opened and emptied before they are checked; its files live in one folder for the
// whole suite, so that the sound runs, kept per host, name the same paths in every test. Each
// run of the scenario is checked on its own: what it took it gave back, and no side reported
// misuse.
#ifndef KZR_TESTS_SWEEPS_SWEEP_TEST_H
#define KZR_TESTS_SWEEPS_SWEEP_TEST_H

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "api/host.h"
#include "support/balanced_books.h"
#include "sweeps/observations.h"
#include "sweeps/scenario_registry.h"

namespace sweeps {

class SweepTest : public kzr::BalancedBooksTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Runs the scenario on `host` and fails the test, naming `run`, unless the books stand where
  // they stood before it and no side reported misuse.
  Observations RunBalanced(Host& host, const std::string& run);
  // Runs the scenario on a host that cannot keep its books (it lacks an entry that gives
  // references back): whatever is left when the test ends is taken as still held, and the misuse
  // the run caused is dropped.
  Observations RunUnbalanced(Host& host);

  // The folder the scenario's URLs point into.
  static const ScenarioFiles& Files() { return *files_; }

  // What a sound run shows on a host of `version` with every entry and every sibling class;
  // made once per version and suite, and kept.
  static const Observations& SoundRun(std::optional<double> version);

 private:
  static std::unique_ptr<ScenarioFiles> files_;
  static std::map<std::optional<double>, Observations> soundRuns_;
  std::unique_ptr<ScenarioRegistry> registry_;
  kzr::Books opened_;   // the books when the test began
  bool leaky_ = false;  // a run could not balance its books
};

}  // namespace sweeps

#endif
