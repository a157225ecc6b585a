// The fixture of the reference's tests, on the shared books: a test loads the registry its
// example runs over (the bundled sample or a shipped save), which is emptied again before the
// books are checked; hosts are made as the examples expect them: a current host with every
// sibling class of the family registered.
#ifndef KZR_TESTS_REFERENCE_REFERENCE_FIXTURE_H
#define KZR_TESTS_REFERENCE_REFERENCE_FIXTURE_H

#include <string>

#include "api/host_config.h"
#include "support/balanced_books.h"

namespace kzr::reference_test {

inline const host::HostConfig kExampleHost{.version = 2019.1, .siblings = host::SiblingClasses::kAll};

class ReferenceTest : public BalancedBooksTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Fills the registry from the snapshot at `path` (a fatal failure when it does not load).
  static void Load(const std::string& path);
};

}  // namespace kzr::reference_test

#endif
