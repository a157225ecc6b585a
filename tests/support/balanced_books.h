// The fixture every test builds on: it notes the books when a test begins and, when it ends,
// asserts they balanced: host objects, host strings and string-data records, I/O Kit handles and
// CF objects back where they stood (plus what the test says it still holds), and no misuse
// reported by the host's objects or strings, the I/O Kit, File Manager or CF stand-in (whose
// reports it prints).
#ifndef KZR_TESTS_SUPPORT_BALANCED_BOOKS_H
#define KZR_TESTS_SUPPORT_BALANCED_BOOKS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kzr {

// Counts that must come back to where they stood.
struct Books {
  long hostObjects = 0;
  long hostStrings = 0;
  long hostStringData = 0;  // string-data records not handed back
  long ioHandles = 0;
  long cfObjects = 0;
};

class BalancedBooksTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Says what the test still holds when TearDown runs (a fixture member is destroyed only
  // after it); adds to what was said before.
  void StillHolds(const Books& held);

  // The misuse reports so far, then cleared: for tests that provoke misuse on purpose.
  static std::vector<std::string> TakeHostMisuses();
  static std::vector<std::string> TakeStringMisuses();
  static std::vector<std::string> TakeIOKitMisuses();
  static std::vector<std::string> TakeCFMisuses();
  static std::vector<std::string> TakeFileManagerMisuses();

  static Books CurrentBooks();

 private:
  Books baseline_;
  Books held_;
};

}  // namespace kzr

#endif
