// Path on a system without IORegistryEntryCopyPath (this suite links the I/O Kit stand-in that
// lacks it): the path comes from a 512-byte buffer, so it has 511 characters at most.
#include <gtest/gtest.h>

#include <IOKitStandIn.h>

#include <optional>
#include <string>

#include "api/host.h"
#include "platform/iokit_path_form.h"
#include "support/balanced_books.h"

namespace {

using kzr::host::Host;
using kzr::host::Value;

constexpr const char* kPlatform = "SampleBook1,1";

// A registry whose platform (the root's child, "IOService:/") has one child in "IOService" with a
// path of GetParam() characters.
class PathBufferTest : public kzr::BalancedBooksTest, public testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    kzr::iokit::ResetRegistry();
    const kzr::iokit::EntryRef platform = kzr::iokit::AddEntry("IOPlatformExpertDevice", kPlatform);
    kzr::iokit::AttachChild(kzr::iokit::RootEntry(), platform, "IOService");
    std::string name(GetParam() - kzr::iokit::testing::PathAlong("IOService", {}, false).size(), 'n');
    kzr::iokit::AttachChild(platform, kzr::iokit::AddEntry("IOService", name.c_str()), "IOService");
    expected_ = kzr::iokit::testing::PathAlong("IOService", {kPlatform, name}, true);
    kzr::BalancedBooksTest::SetUp();
  }

  // The Path of the platform's child.
  std::optional<std::string> ChildPath() {
    Host host;
    Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
    Value platform = host.CallMethod(root.object(), "Child", {Value::Integer(0)});
    Value child = host.CallMethod(platform.object(), "Child", {Value::Integer(0)});
    Value path = host.GetProperty(child.object(), "Path");
    if (path.IsNil()) return std::nullopt;
    return path.text();
  }

  std::string expected_;
};

// Up to 511 characters the path fits the buffer with its zero; a longer one cannot be had, nor
// any path when the call fails.
TEST_P(PathBufferTest, ThePathFitsTheBufferOrIsNil) {
  ASSERT_EQ(&IORegistryEntryCopyPath, nullptr);
  ASSERT_EQ(expected_.size(), GetParam());
  std::optional<std::string> path = ChildPath();
  if (GetParam() <= 511) {
    EXPECT_EQ(path, expected_);
  } else {
    EXPECT_EQ(path, std::nullopt);
  }
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetPath"), 1);
  kzr::iokit::FailCall("IORegistryEntryGetPath", 1);
  EXPECT_EQ(ChildPath(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PathBufferTest, testing::Values(16u, 100u, 510u, 511u, 512u, 600u));

}  // namespace
