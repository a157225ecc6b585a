// The shared fixture itself: it fails a test that leaves a host object locked or a misuse
// reported (printing the report), and accepts what the test says it still holds.
#include <gtest/gtest-spi.h>

#include "misuse.h"
#include "plugin_side.h"
#include "support/balanced_books.h"

namespace kzr::host {
namespace {

// A fixture run by hand inside a test, so that its verdict can be checked.
class Probe : public BalancedBooksTest {
 public:
  void TestBody() override {}
  void Begin() { SetUp(); }
  void End() { TearDown(); }
  using BalancedBooksTest::StillHolds;
};

class BalancedBooksSelfTest : public BalancedBooksTest {
 protected:
  Host host{{.version = 2019.1, .loadPlugin = false}};
};

TEST_F(BalancedBooksSelfTest, AnObjectLeftLockedFailsTheBooks) {
  Probe probe;
  probe.Begin();
  ObjectRef kept = host.NewInstance("RuntimeException");
  EXPECT_NONFATAL_FAILURE(probe.End(), "host objects left locked");
}

TEST_F(BalancedBooksSelfTest, WhatTheTestSaysItStillHoldsBalances) {
  Probe probe;
  probe.Begin();
  ObjectRef kept = host.NewInstance("RuntimeException");
  probe.StillHolds({.hostObjects = 1});
  probe.End();
}

TEST_F(BalancedBooksSelfTest, AMisuseFailsTheBooksAndIsPrinted) {
  Probe probe;
  probe.Begin();
  int notAnObject = 0;
  EntryAs<REALUnlockObjectProc>(host, "REALUnlockObject")(reinterpret_cast<REALobject>(&notAnObject));
  EXPECT_NONFATAL_FAILURE(probe.End(), "REALUnlockObject: ");
  ClearHostMisuseReports();
}

}  // namespace
}  // namespace kzr::host
