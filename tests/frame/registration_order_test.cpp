// What the host sees of the plug-in's entry: one "RegisterPluginVersion", then the node class,
// the module and the drive statistics class; a null resolver registers nothing and asks
// nothing; a missing registration entry skips just its call; a resolver that answers nothing
// gets asked each slot once and registers nothing.
#include <map>

#include "api/host.h"
#include "support/balanced_books.h"
#include "support/host_versions.h"

namespace kzr::host {
namespace {

// The registrations as lines: "version 13", "class IORegistryNodeKZR", "module IORegistryKZR".
std::vector<std::string> Seen(const Host& host) {
  std::vector<std::string> lines;
  // Keeps the order of the events, so a comparison with the result checks sequence, repeats and
  // extras at once. Only a version event is described by its number; the other two use their name.
  for (const RegistrationEvent& event : host.Registrations()) {
    switch (event.kind) {
      case RegistrationEvent::Kind::kVersion: lines.push_back("version " + std::to_string(event.structureVersion)); break;
      case RegistrationEvent::Kind::kClass: lines.push_back("class " + event.name); break;
      case RegistrationEvent::Kind::kModule: lines.push_back("module " + event.name); break;
    }
  }
  return lines;
}

// Keyed by the names in `kHostVersions`; `at` throws for a name without a row, so a new host
// version must be added here too.
const std::map<std::string, std::string> kReportedVersions = {
    {"none", "version 9"},     {"2011_0", "version 9"},  {"2012_0", "version 10"},
    {"2013_0", "version 11"},  {"2013_03", "version 12"}, {"2013_04", "version 13"},
    {"2016_4", "version 13"},  {"2017_0", "version 13"}, {"2019_1", "version 13"}};

class RegistrationOrderTest : public BalancedBooksTest, public testing::WithParamInterface<HostVersion> {};

TEST_P(RegistrationOrderTest, OneVersionReportThenNodeClassModuleAndDriveStatistics) {
  Host host({.version = GetParam().version});
  // Comparing the whole list rules out a second version report or a registration beyond these
  // three, as well as a wrong order.
  EXPECT_EQ(Seen(host), (std::vector<std::string>{kReportedVersions.at(GetParam().name), "class IORegistryNodeKZR",
                                                  "module IORegistryKZR", "class DarwinDriveStatisticsKZR"}));
  EXPECT_EQ(host.CallCount("RegisterPluginVersion"), 1);
  // A lookup is the plug-in asking the resolver for an entry, a call is its use of what it got.
  // The two are counted apart, so an entry asked for again before each use would show here.
  EXPECT_EQ(host.LookupCount("RegisterPluginVersion"), 1);
  EXPECT_EQ(host.LookupCount("REALGetRBVersion"), 1);
  // The version entry is looked up in every case, but a host without a version has no call to
  // count: "none" expects one lookup and no call.
  EXPECT_EQ(host.CallCount("REALGetRBVersion"), GetParam().version ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(HostVersions, RegistrationOrderTest, testing::ValuesIn(kHostVersions), HostVersionName);

// `missing` also names the generated test, so it may appear in one row only.
struct MissingEntryCase {
  const char* missing;
  std::vector<std::string> seen;
};

void PrintTo(const MissingEntryCase& c, std::ostream* out) { *out << "without " << c.missing; }

class MissingRegistrationEntryTest : public BalancedBooksTest, public testing::WithParamInterface<MissingEntryCase> {};

TEST_P(MissingRegistrationEntryTest, SkipsJustThatCall) {
  // Version 2019.1 is fixed so that the one report, where it is made, reads "version 13" in each
  // row.
  Host host({.version = 2019.1, .missingEntries = {GetParam().missing}});
  EXPECT_EQ(Seen(host), GetParam().seen);
  // The absent entry is asked for once and not again, even where it would have served two
  // registrations.
  EXPECT_EQ(host.LookupCount(GetParam().missing), 1);
}

// The class entry serves both classes, so without it two lines vanish and the module remains.
// Without the module entry, the drive statistics class that comes after it is still registered.
INSTANTIATE_TEST_SUITE_P(
    Entries, MissingRegistrationEntryTest,
    testing::Values(
        MissingEntryCase{"RegisterPluginVersion",
                         {"class IORegistryNodeKZR", "module IORegistryKZR", "class DarwinDriveStatisticsKZR"}},
        MissingEntryCase{"PluginRegisterClass", {"version 13", "module IORegistryKZR"}},
        MissingEntryCase{"PluginRegisterModule",
                         {"version 13", "class IORegistryNodeKZR", "class DarwinDriveStatisticsKZR"}}),
    [](const testing::TestParamInfo<MissingEntryCase>& info) { return std::string(info.param.missing); });

using PluginEntryTest = BalancedBooksTest;

TEST_F(PluginEntryTest, ANullResolverRegistersNothingAndAsksNothing) {
  // Here the plug-in gets no resolver at all, unlike the next test, where it gets one that answers
  // null; hence no lookups here and one per slot there.
  Host host({.version = 2019.1, .nullResolver = true});
  EXPECT_TRUE(host.Registrations().empty());
  EXPECT_EQ(host.TotalLookupCount(), 0);
}

TEST_F(PluginEntryTest, AResolverThatAnswersNothingIsAskedEachSlotOnce) {
  Host host({.version = 2019.1, .resolverAnswersNull = true});
  EXPECT_TRUE(host.Registrations().empty());
  // One lookup each shows that a null answer neither ends the asking early nor causes a retry: the
  // registration entries are still asked for after the version entry came back null.
  for (const char* name : {"REALGetRBVersion", "RegisterPluginVersion", "PluginRegisterClass", "PluginRegisterModule"}) {
    EXPECT_EQ(host.LookupCount(name), 1) << name;
  }
  EXPECT_TRUE(host.FindRegisteredClass("IORegistryNodeKZR") == nullptr);
}

}  // namespace
}  // namespace kzr::host
