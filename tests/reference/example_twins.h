// The twins of the reference's examples: each makes, through the host stand-in, the calls its
// example makes in host code and returns what the example prints, line by line. The reference
// shows that output after the example, marked "<!-- output of example NAME -->" for the bundled
// sample and "<!-- output of example NAME on FILE -->" for a shipped save.
#ifndef KZR_TESTS_REFERENCE_EXAMPLE_TWINS_H
#define KZR_TESTS_REFERENCE_EXAMPLE_TWINS_H

#include <ostream>
#include <string>
#include <vector>

#include "api/host.h"
#include "reference/reference_document.h"

namespace kzr::reference_test {

struct ExampleTwin {
  const char* name;  // as the reference's output marker names the example
  std::string (*run)(host::Host& host);
  std::vector<std::string> saves;  // the registries the page shows its output on ("" the sample)
};

// Every example of the reference, in its order.
const std::vector<ExampleTwin>& ExampleTwins();
// The twin of an example; null for none.
const ExampleTwin* TwinOf(const std::string& example);
// Every output the page shows, as the twins list them: each twin on each of its saves.
std::vector<ShownRun> ExampleRuns();

}  // namespace kzr::reference_test

#endif
