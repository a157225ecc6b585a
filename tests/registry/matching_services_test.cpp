// MatchingServices: every service of a class or of a subclass of it, in registry order, as
// nodes seen in the "IOService" plane; an empty array when nothing matches or the name is bad.
#include <gtest/gtest.h>

#include "registry/registry_test.h"

namespace registry_test {
namespace {

using MatchingServicesTest = RegistryTest;
using Strings = std::vector<std::string>;

std::optional<std::vector<ObjectRef>> Matching(Host& host, Value name) {
  return ArrayResult(host, host.CallModule("IORegistryKZR", "MatchingServices", {std::move(name)}));
}

TEST_F(MatchingServicesTest, SeveralMatchesGiveANodeEachInTheServicePlane) {
  Host host;
  std::optional<std::vector<ObjectRef>> devices = Matching(host, Value::Text("IOPCIDevice"));
  ASSERT_TRUE(devices.has_value());
  EXPECT_EQ(Names(host, *devices), (Strings{"USB1", "GFX0", "SATA"}));
  ASSERT_EQ(devices->size(), 3u);
  EXPECT_EQ(StringProperty(host, (*devices)[1], "Path"), "IOService:/PCI0@0/GFX0@2");
  EXPECT_EQ(Names(host, Children(host, (*devices)[1])), Strings{"Display"});
}

TEST_F(MatchingServicesTest, ASuperclassMatchesEveryServiceBelowIt) {
  Host host;
  std::optional<std::vector<ObjectRef>> services = Matching(host, Value::Text("IOService"));
  ASSERT_TRUE(services.has_value());
  EXPECT_EQ(Names(host, *services), (Strings{"AppleACPIPlatformExpert", "PCI0", "USB1", "GFX0", "Display", "SATA"}));
}

// Names that match nothing give an array with upper bound -1, never nil, and raise nothing.
TEST_F(MatchingServicesTest, NoMatchOrABadNameGivesAnEmptyArray) {
  const std::vector<std::pair<const char*, Value>> names = {
      {"unknown class", Value::Text("NoSuchClass")},
      {"nil", Value::Nil()},
      {"empty", Value::Text("")},
      {"non-ASCII", Value::Text("IOPCID\xC3\xA9vice")},
      {"100,000 characters", Value::Text(std::string(100000, 'A'))},
  };
  Host host;
  for (const auto& [label, name] : names) {
    std::optional<std::vector<ObjectRef>> services = Matching(host, name);
    ASSERT_TRUE(services.has_value()) << label;
    EXPECT_TRUE(services->empty()) << label;
    EXPECT_EQ(TakeExceptions(host), Strings()) << label;
  }
}

}  // namespace
}  // namespace registry_test
