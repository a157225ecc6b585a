// The scenario on hosts that lack host entry points: each entry the plug-in looks up missing
// alone, then all of them at once, on a host without a version, on 2012.0, 2017.0 and 2019.1.
// Every run ends without a crash and shows at each place what the sound run on that host shows or
// its neutral result; where the entries that give references back are there, it gives back all
// it took. Hosts without an unlock entry, or without the entry that takes back string data,
// cannot keep their books: their runs only have to end, sanitizer-clean.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "support/host_versions.h"
#include "sweeps/sound_or_neutral.h"
#include "sweeps/sweep_test.h"

namespace sweeps {
namespace {

struct EntryPoint {
  const char* name;
  std::set<std::string> addedExceptions;  // what a run without it may raise beyond the sound run
  bool booksKept = true;                  // false: a host without it cannot balance its books
  bool secondName = false;                // asked only where the first name of its pair is missing
  // False where the results without it are not neutral but others of their own, which their own
  // tests hold: without "RuntimeUBound" every list counts one member.
  bool judged = true;
};

void PrintTo(const EntryPoint& entry, std::ostream* out) { *out << entry.name; }

// A MemoryBlock that cannot be made raises.
const std::set<std::string> kMemoryBlockFails = {"OutOfMemoryException"};

// Every entry point the plug-in looks up, those it needs at load first. "REALBuildStringWithEncoding"
// is not among them: it builds 16-bit and 32-bit text, which no member hands to a host.
const EntryPoint kEntryPoints[] = {
    {"REALGetRBVersion"},
    {"RegisterPluginVersion"},
    {"PluginRegisterClass"},
    {"PluginRegisterModule"},
    {"PluginNewInstance"},
    {"REALLockObject"},
    {"REALUnlockObject", {}, false},
    {"REALLockString"},
    {"REALUnlockString", {}, false},
    {"RuntimeRaiseException"},
    {"REALSetPropValueString"},
    {"REALSetPropValueInteger"},
    {"REALSetPropValueInt", {}, true, true},
    {"RuntimeArrayCreateSingleDimBoundedArray"},
    {"RuntimeUBound", {}, true, false, false},
    {"PluginObjectArrayInsertProc"},
    {"RuntimeArrayDirectGetInsertProc", {}, true, true},
    {"PluginObjectArrayGetProc"},
    {"RuntimeArrayDirectGetGetProc", {}, true, true},
    {"PluginObjectArraySetProc"},
    {"RuntimeArrayDirectGetSetProc", {}, true, true},
    {"StringToVariant"},
    {"IntegerToVariant"},
    {"Int32ToVariant", {}, true, true},
    {"Int64ToVariant"},
    {"DoubleToVariant"},
    {"BooleanToVariant"},
    {"newMemoryBlock", kMemoryBlockFails},
    {"memoryBlockGetPtr", kMemoryBlockFails},
    {"REALLoadObjectMethod"},
    {"REALLoadGlobalMethod"},
    {"REALBuildString"},
    {"REALSetStringEncoding"},
    {"REALConvertString"},
    {"REALGetStringEncoding"},
    {"PluginGetStringData"},
    {"PluginDisposeStringData", {}, false},
    {"FolderItemFromFSSpec"},
    {"REALFolderItemFromParentFSRef"},
};

// The hosts that take different routes: the oldest layout and text, the first wide layout, the
// first opaque objects, the newest.
const kzr::HostVersion kSweptHosts[] = {{"none", std::nullopt}, {"2012_0", 2012.0}, {"2017_0", 2017.0}, {"2019_1", 2019.1}};

using EntryPointSweepTest = SweepTest;

// The table above is the plug-in's: the scenario looks each entry up on some host (a second name
// of a pair on none, while the first answers), and nothing else on any.
TEST_F(EntryPointSweepTest, TheTableHoldsEveryEntryTheScenarioLooksUp) {
  std::map<std::string, int> lookups;
  for (const kzr::HostVersion& version : kSweptHosts) {
    Host host({.version = version.version, .siblings = kzr::host::SiblingClasses::kAll});
    RunBalanced(host, std::string("the sound run on host ") + version.name);
    int tableLookups = 0;
    for (const EntryPoint& entry : kEntryPoints) {
      lookups[entry.name] += host.LookupCount(entry.name);
      tableLookups += host.LookupCount(entry.name);
    }
    EXPECT_EQ(tableLookups, host.TotalLookupCount()) << "an entry outside the table, on host " << version.name;
  }
  for (const EntryPoint& entry : kEntryPoints) {
    EXPECT_EQ(lookups[entry.name] > 0, !entry.secondName) << entry.name;
  }
}

class MissingEntryPointTest : public SweepTest,
                              public testing::WithParamInterface<std::tuple<EntryPoint, kzr::HostVersion>> {};

TEST_P(MissingEntryPointTest, GivesTheSoundResultOrItsNeutralOne) {
  const auto& [entry, version] = GetParam();
  const Observations& sound = SoundRun(version.version);
  Host host({.version = version.version, .missingEntries = {entry.name}, .siblings = kzr::host::SiblingClasses::kAll});
  const std::string run = std::string("without ") + entry.name;
  const Observations seen = entry.booksKept ? RunBalanced(host, run) : RunUnbalanced(host);
  if (entry.judged) ExpectSoundOrNeutral(seen, sound, entry.addedExceptions, run);
}

// Each entry on each host. A host without "REALGetRBVersion" is the host of no version, which
// reads the tables in the oldest layout: it is swept as that host.
std::vector<std::tuple<EntryPoint, kzr::HostVersion>> MissingEntryRuns() {
  std::vector<std::tuple<EntryPoint, kzr::HostVersion>> runs;
  for (const EntryPoint& entry : kEntryPoints) {
    if (std::string(entry.name) == "REALGetRBVersion") continue;
    for (const kzr::HostVersion& version : kSweptHosts) runs.emplace_back(entry, version);
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Entries, MissingEntryPointTest, testing::ValuesIn(MissingEntryRuns()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

class AllEntryPointsMissingTest : public SweepTest, public testing::WithParamInterface<kzr::HostVersion> {};

TEST_P(AllEntryPointsMissingTest, LeavesNothingToCall) {
  std::set<std::string> all;
  for (const EntryPoint& entry : kEntryPoints) all.insert(entry.name);
  Host host({.version = GetParam().version, .missingEntries = all, .siblings = kzr::host::SiblingClasses::kAll});
  EXPECT_TRUE(host.RegisteredClasses().empty());
  EXPECT_TRUE(host.RegisteredModules().empty());
  EXPECT_EQ(RunBalanced(host, "without any entry"), (Observations{{"host-made", "nil"}}))
      << "host code can make no node of its own either";
}

INSTANTIATE_TEST_SUITE_P(Hosts, AllEntryPointsMissingTest, testing::ValuesIn(kSweptHosts), kzr::HostVersionName);

}  // namespace
}  // namespace sweeps
