// The twins of the reference's examples: each makes, through the host stand-in, the calls its
// example makes in host code and returns what the example prints, line by line. The reference
// shows that output after the example, marked "<!-- output of example NAME -->".
#ifndef KZR_TESTS_REFERENCE_EXAMPLE_TWINS_H
#define KZR_TESTS_REFERENCE_EXAMPLE_TWINS_H

#include <ostream>
#include <string>
#include <vector>

#include "api/host.h"

namespace kzr::reference_test {

struct ExampleTwin {
  const char* name;  // as the reference's output marker names the example
  std::string (*run)(host::Host& host);
};

void PrintTo(const ExampleTwin& twin, std::ostream* out);

// Every example of the reference, in its order.
const std::vector<ExampleTwin>& ExampleTwins();

}  // namespace kzr::reference_test

#endif
