// Across every host version that changes what the plug-in does, the browser shows the same
// registry (the tree, a path, matching, Child) and names the version in `registered`, which
// lists what that host registered and loads no snapshot.
#include <IOKitStandIn.h>

#include <iomanip>
#include <sstream>

#include "api/host.h"
#include "browser_fixture.h"
#include "support/host_versions.h"
#include "tiny_registry.h"

namespace kzr::browser_test {
namespace {

// "--host-version" as the browser takes it.
std::string VersionArgument(const HostVersion& version) {
  if (!version.version) return "none";
  std::ostringstream text;
  text << std::setprecision(6) << *version.version;
  return text.str();
}

class HostVersionTest : public BrowserTest, public testing::WithParamInterface<HostVersion> {};

TEST_P(HostVersionTest, ShowsWhatTheNewestHostShows) {
  const std::string snapshot = WriteSave(MakeTinyRegistry());
  const std::vector<std::vector<std::string>> commands = {
      {"tree"}, {"tree", "--plane", "IODeviceTree"}, {"show", "IOService:/A/A2"}, {"match", "TinyBus"}, {"child", "IOService:/A@1", "1"}};
  for (const std::vector<std::string>& command : commands) {
    std::vector<std::string> arguments = command;
    arguments.insert(arguments.end(), {"--snapshot", snapshot, "--json"});
    const BrowserRun newest = Run(arguments);
    arguments.insert(arguments.end(), {"--host-version", VersionArgument(GetParam())});
    const BrowserRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, newest.out) << command[0];
  }
}

TEST_P(HostVersionTest, RegisteredListsEveryClassAndModuleOfThatHost) {
  const BrowserRun run = Run({"registered", "--host-version", VersionArgument(GetParam())});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(iokit::EntryCount(), 1u) << "registered loads no snapshot";
  host::Host host({.version = GetParam().version, .pluginPath = KZR_PLUGIN_PATH});
  ASSERT_FALSE(host.RegisteredClasses().empty());
  for (const auto& registered : host.RegisteredClasses()) {
    EXPECT_NE(run.out.find("\nclass " + registered->name + ": "), std::string::npos) << registered->name;
  }
  for (const auto& registered : host.RegisteredModules()) {
    EXPECT_NE(run.out.find("\nmodule " + registered->name + ": "), std::string::npos) << registered->name;
  }
  EXPECT_EQ(run.out.rfind(GetParam().version ? "host version " + VersionArgument(GetParam()) : "host version (none reported)", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Versions, HostVersionTest, testing::ValuesIn(kHostVersions), HostVersionName);

}  // namespace
}  // namespace kzr::browser_test
