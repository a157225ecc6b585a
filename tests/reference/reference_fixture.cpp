// The registry loaded inside the books and emptied before they are checked.
#include "reference/reference_fixture.h"

#include <IOKitStandIn.h>
#include <snapshot/snapshot_loader.h>

namespace kzr::reference_test {

void ReferenceTest::SetUp() {
  iokit::ResetRegistry();
  BalancedBooksTest::SetUp();
}

void ReferenceTest::TearDown() {
  iokit::ResetRegistry();
  BalancedBooksTest::TearDown();
}

void ReferenceTest::Load(const std::string& path) {
  std::vector<std::string> warnings;  // the shared dumps' quirks, which load as the Mac meant them
  const auto error = snapshot::LoadSnapshots({{path, ""}}, &warnings);
  ASSERT_FALSE(error.has_value()) << *error;
}

}  // namespace kzr::reference_test
