// Every example of the reference has a twin here, and the output the reference shows after it is
// what the twin prints, over the bundled sample, with no host exception raised. With
// KZR_PRINT_REFERENCE_EXAMPLES set, each twin's output is printed for pasting into the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "reference/example_twins.h"
#include "reference/reference_document.h"
#include "reference/reference_fixture.h"
#include "support/host_value_text.h"

namespace kzr::reference_test {
namespace {

class ExampleTest : public ReferenceTest, public testing::WithParamInterface<ExampleTwin> {};

TEST_P(ExampleTest, PrintsWhatTheReferenceShows) {
  const std::map<std::string, std::string> shown = ShownOutputs(ReferenceText());
  std::string output;
  {
    host::Host host(kExampleHost);
    output = GetParam().run(host);
    EXPECT_EQ(TakeExceptions(host), std::vector<std::string>());
  }
  if (std::getenv("KZR_PRINT_REFERENCE_EXAMPLES") != nullptr) {
    std::cout << "<!-- output of example " << GetParam().name << " -->\n```text\n" << output << "```\n";
  }
  const auto found = shown.find(GetParam().name);
  ASSERT_NE(found, shown.end()) << "docs/reference.md shows no output of the example " << GetParam().name;
  EXPECT_EQ(found->second, output) << "the output docs/reference.md shows for the example " << GetParam().name
                                   << " is not what its twin prints:\n"
                                   << output;
}

INSTANTIATE_TEST_SUITE_P(Reference, ExampleTest, testing::ValuesIn(ExampleTwins()),
                         [](const testing::TestParamInfo<ExampleTwin>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) c = c == '-' ? '_' : c;
                           return name;
                         });

using ExamplesTest = BalancedBooksTest;

TEST_F(ExamplesTest, EveryOutputTheReferenceShowsHasATwin) {
  for (const auto& shown : ShownOutputs(ReferenceText())) {
    const auto& name = shown.first;  // a name of its own: clang 14 lambdas cannot capture a structured binding
    const auto& twins = ExampleTwins();
    EXPECT_TRUE(std::any_of(twins.begin(), twins.end(), [&](const ExampleTwin& twin) { return name == twin.name; }))
        << "docs/reference.md shows the output of an example " << name << " that has no twin in tests/reference";
  }
}

}  // namespace
}  // namespace kzr::reference_test
