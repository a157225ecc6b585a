// The fixture of the drive statistics tests, on the shared books: the drive registry is built
// after the books are opened and emptied before they are checked, so that what a test changes in
// it is given back; and host code's view of a DarwinDriveStatisticsKZR walk in a few helpers.
#ifndef KZR_TESTS_DRIVESTATS_DRIVE_STATISTICS_TEST_H
#define KZR_TESTS_DRIVESTATS_DRIVE_STATISTICS_TEST_H

#include <memory>
#include <optional>

#include "api/host.h"
#include "drivestats/drive_registry.h"
#include "support/balanced_books.h"

namespace drivestats_test {

using kzr::host::Host;
using kzr::host::HostConfig;
using kzr::host::ObjectRef;
using kzr::host::SiblingClasses;
using kzr::host::Value;

class DriveStatisticsTest : public kzr::BalancedBooksTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  const DriveRegistry& registry() const { return *registry_; }

 private:
  std::unique_ptr<DriveRegistry> registry_;
};

// A host of that version (none: it reports none) with those sibling wrapper classes.
HostConfig HostWith(SiblingClasses siblings, std::optional<double> version = 2019.1);
// A new instance, made as host code makes one (its constructor runs).
ObjectRef NewDriveStatistics(Host& host);
// What NextDrive gives: a wrapper, or an empty reference for nil.
ObjectRef NextDrive(Host& host, const ObjectRef& walk);
// "Handle" as host code reads and assigns it.
int32_t HandleOf(Host& host, const ObjectRef& walk);
void SetHandle(Host& host, const ObjectRef& walk, int32_t handle);
// The counters that a NextDrive result's "Statistics" holds, in the order of kCounterKeys; empty
// for nil or a dictionary without statistics.
Counters CountersOf(const ObjectRef& drive);

}  // namespace drivestats_test

#endif
