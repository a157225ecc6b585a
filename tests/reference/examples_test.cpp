// Every example of the reference has a twin here, and each output the reference shows after it is
// what the twin prints over that registry (the bundled sample or a shipped save of a real Mac),
// with no host exception raised (a line "..." of a block standing for lines left out). With
// KZR_PRINT_REFERENCE_EXAMPLES set, each twin's output is printed for pasting into the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <set>

#include "reference/example_twins.h"
#include "reference/reference_document.h"
#include "reference/reference_fixture.h"
#include "reference/shipped_saves.h"
#include "support/host_value_text.h"
#include "support/real_saves.h"

namespace kzr::reference_test {
namespace {

class ExampleTest : public ReferenceTest, public testing::WithParamInterface<ShownRun> {};

TEST_P(ExampleTest, PrintsWhatTheReferenceShows) {
  const ShownRun& run = GetParam();
  const std::optional<std::string> path = SavePath(run.save);
  if (!path) GTEST_SKIP() << "no shipped save " << run.save << " at hand";
  ASSERT_NO_FATAL_FAILURE(Load(*path));
  std::string output;
  {
    host::Host host(kExampleHost);
    output = TwinOf(run.example)->run(host);
    EXPECT_EQ(TakeExceptions(host), std::vector<std::string>());
  }
  if (std::getenv("KZR_PRINT_REFERENCE_EXAMPLES") != nullptr) {
    std::cout << "<!-- output of example " << run.example << (run.save.empty() ? "" : " on " + run.save) << " -->\n```text\n"
              << output << "```\n";
  }
  const std::map<ShownRun, std::string> shown = ShownOutputs(ReferenceText());
  const auto found = shown.find(run);
  ASSERT_NE(found, shown.end()) << "docs/reference.md shows no output of " << testing::PrintToString(run);
  EXPECT_TRUE(ShowsOutput(found->second, output)) << "the output docs/reference.md shows for " << testing::PrintToString(run)
                                                  << " is not what its twin prints:\n"
                                                  << found->second << "its twin prints:\n"
                                                  << output;
}

std::string RunName(const testing::TestParamInfo<ShownRun>& info) {
  std::string name = info.param.example + "_on_" + (info.param.save.empty() ? "sample" : info.param.save);
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// The runs of valgrind's shards: every run over the sample and, of one shipped save of each form,
// the first example shown over it; `repeated` gives the others, which repeat what those run.
std::vector<ShownRun> Runs(bool repeated) {
  const std::vector<ShownRun> runs = ExampleRuns();
  const std::vector<ShownRun> ofOneSaveAForm = RealSaveCases(runs, &ShownRun::save, false);
  std::set<std::string> savesMet;
  std::vector<ShownRun> part;
  for (const ShownRun& run : runs) {
    const bool firstOverItsSave = savesMet.insert(run.save).second;
    const bool kept = run.save.empty() || (firstOverItsSave && std::find(ofOneSaveAForm.begin(), ofOneSaveAForm.end(), run) !=
                                                                   ofOneSaveAForm.end());
    if (kept != repeated) part.push_back(run);
  }
  return part;
}

INSTANTIATE_TEST_SUITE_P(Reference, ExampleTest, testing::ValuesIn(Runs(false)), RunName);
INSTANTIATE_TEST_SUITE_P(Reference_MoreSaves, ExampleTest, testing::ValuesIn(Runs(true)), RunName);

using ExamplesTest = BalancedBooksTest;

TEST_F(ExamplesTest, EveryOutputTheReferenceShowsHasATwin) {
  const std::vector<ShownRun> runs = ExampleRuns();
  for (const auto& shown : ShownOutputs(ReferenceText())) {
    const ShownRun& run = shown.first;  // a name of its own: clang 14 lambdas cannot capture a structured binding
    EXPECT_TRUE(std::find(runs.begin(), runs.end(), run) != runs.end())
        << "docs/reference.md shows the output of " << testing::PrintToString(run) << ", which no twin in tests/reference runs";
  }
}

TEST_F(ExamplesTest, EveryExampleRunsOverASaveOfARealMac) {
  for (const ExampleTwin& twin : ExampleTwins()) {
    EXPECT_TRUE(std::any_of(twin.saves.begin(), twin.saves.end(), [](const std::string& save) { return !save.empty(); }))
        << "the example " << twin.name << " is shown over no shipped save";
  }
}

// A "..." of a block stands for one or more whole lines, at the start, between lines or at the end.
TEST_F(ExamplesTest, ADotLineOfABlockStandsForOneOrMoreLinesLeftOut) {
  const std::string output = "a\nb\nc\nd\n";
  struct Case {
    const char* block;
    bool shows;
  };
  const Case cases[] = {
      {"a\nb\nc\nd\n", true},     {"a\nb\nc\n", false},       {"a\n...\nd\n", true},  {"a\n...\n", true},
      {"...\nd\n", true},           {"...\nb\n...\n", true},   {"a\nb\n...\nc\nd\n", false},
      {"a\n...\nb\nc\nd\n", false}, {"a\nb\nc\nd\n...\n", false}, {"b\n...\nd\n", false},
      {"a\n...\nc\n", false},      {"a\n...\nc\n...\n", true},  {"a\n...\nb\n...\n", false},
  };
  for (const Case& one : cases) EXPECT_EQ(ShowsOutput(one.block, output), one.shows) << one.block;
}

}  // namespace
}  // namespace kzr::reference_test
