// Path on a system without IORegistryEntryCopyPath (this suite links the I/O Kit stand-in that
// lacks it): the path comes from a 512-byte buffer, so it has 511 bytes at most, and is tagged
// as names are: ASCII for ASCII text and for bytes that are no UTF-8, UTF-8 beyond ASCII.
#include <gtest/gtest.h>

#include <IOKitStandIn.h>

#include <ostream>
#include <string>

#include "api/host.h"
#include "platform/iokit_path_form.h"
#include "support/balanced_books.h"
#include "support/host_value_text.h"

namespace {

using kzr::host::Host;
using kzr::host::Value;

constexpr const char* kPlatform = "SampleBook1,1";

// A registry whose platform (the root's child, "IOService:/") has one child in "IOService" named
// `name`; returns that child's path.
std::string BuildRegistryWithChildNamed(const std::string& name) {
  kzr::iokit::ResetRegistry();
  const kzr::iokit::EntryRef platform = kzr::iokit::AddEntry("IOPlatformExpertDevice", kPlatform);
  kzr::iokit::AttachChild(kzr::iokit::RootEntry(), platform, "IOService");
  kzr::iokit::AttachChild(platform, kzr::iokit::AddEntry("IOService", name.c_str()), "IOService");
  return kzr::iokit::testing::PathAlong("IOService", {kPlatform, name}, true);
}

// The Path of the platform's child as host code sees it: bytes, and encoding when not UTF-8.
std::string ChildPath() {
  Host host;
  Value root = host.CallModule("IORegistryKZR", "ServiceRoot");
  Value platform = host.CallMethod(root.object(), "Child", {Value::Integer(0)});
  Value child = host.CallMethod(platform.object(), "Child", {Value::Integer(0)});
  return kzr::ScalarText(host.GetProperty(child.object(), "Path"));
}

std::string Shown(const std::string& path, bool utf8) { return "String \"" + path + "\"" + (utf8 ? "" : " [ASCII]"); }

// A path of GetParam() bytes, the name's end a two-byte character (all ASCII before it).
class PathBufferTest : public kzr::BalancedBooksTest, public testing::WithParamInterface<size_t> {
 protected:
  void SetUp() override {
    const size_t prefix = kzr::iokit::testing::PathAlong("IOService", {}, false).size();
    expected_ = BuildRegistryWithChildNamed(std::string(GetParam() - prefix - 2, 'n') + "\xC3\xA9");
    kzr::BalancedBooksTest::SetUp();
  }

  std::string expected_;
};

// Up to 511 bytes the path fits the buffer with its zero; a longer one cannot be had, nor any path
// when the call fails.
TEST_P(PathBufferTest, ThePathFitsTheBufferOrIsNil) {
  ASSERT_EQ(&IORegistryEntryCopyPath, nullptr);
  ASSERT_EQ(expected_.size(), GetParam());
  EXPECT_EQ(ChildPath(), GetParam() <= 511 ? Shown(expected_, true) : "nil");
  EXPECT_EQ(kzr::iokit::CallCount("IORegistryEntryGetPath"), 1);
  kzr::iokit::FailCall("IORegistryEntryGetPath", 1);
  EXPECT_EQ(ChildPath(), "nil");
}

INSTANTIATE_TEST_SUITE_P(Lengths, PathBufferTest, testing::Values(16u, 100u, 510u, 511u, 512u, 600u));

struct PathText {
  const char* name;
  std::string childName;
  bool utf8;
};

const PathText kPathTexts[] = {
    {"ASCII", "USB1@1d", false},
    {"UTF8", "Clavier fran\xC3\xA7" "ais@14100000", true},
    {"Latin1Bytes", "caf\xE9", false},
    {"LongestASCII", std::string(511 - kzr::iokit::testing::PathAlong("IOService", {}, false).size(), 'n'), false},
};

void PrintTo(const PathText& text, std::ostream* out) { *out << text.name; }

class PathBufferTextTest : public kzr::BalancedBooksTest, public testing::WithParamInterface<PathText> {
 protected:
  void SetUp() override {
    expected_ = BuildRegistryWithChildNamed(GetParam().childName);
    kzr::BalancedBooksTest::SetUp();
  }

  std::string expected_;
};

TEST_P(PathBufferTextTest, IsTaggedASCIIOrUTF8AsNamesAre) {
  EXPECT_EQ(ChildPath(), Shown(expected_, GetParam().utf8));
}

INSTANTIATE_TEST_SUITE_P(Texts, PathBufferTextTest, testing::ValuesIn(kPathTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
