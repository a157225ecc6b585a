// The fixture of the reference's tests, on the shared books: the registry holds the bundled
// sample (fixtures/sample-mac.ioreg) during each test and is emptied before the books are
// checked, and hosts are made as the examples expect them: a current host with every sibling
// class of the family registered.
#ifndef KZR_TESTS_REFERENCE_REFERENCE_FIXTURE_H
#define KZR_TESTS_REFERENCE_REFERENCE_FIXTURE_H

#include "api/host_config.h"
#include "support/balanced_books.h"

namespace kzr::reference_test {

inline const host::HostConfig kExampleHost{.version = 2019.1, .siblings = host::SiblingClasses::kAll};

class ReferenceTest : public BalancedBooksTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace kzr::reference_test

#endif
