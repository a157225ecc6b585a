// The sample loaded around each test, inside the books.
#include "reference/reference_fixture.h"

#include <IOKitStandIn.h>
#include <snapshot/snapshot_loader.h>

#include <string>

namespace kzr::reference_test {

void ReferenceTest::SetUp() {
  iokit::ResetRegistry();
  BalancedBooksTest::SetUp();
  const auto error = snapshot::LoadSnapshots({{std::string(KZR_SOURCE_DIR) + "/fixtures/sample-mac.ioreg", ""}});
  ASSERT_FALSE(error.has_value()) << *error;
}

void ReferenceTest::TearDown() {
  iokit::ResetRegistry();
  BalancedBooksTest::TearDown();
}

}  // namespace kzr::reference_test
