// The scenario with one failing call at every point it can fail: the nth I/O Kit call, the nth
// Core Foundation call that can fail (a null result, a false one: an allocation or a read), the
// nth call of each File Manager function and of each host entry that makes or reads something,
// for n = 1, 2, ... until a run injects nothing. Every run shows at each place what the sound run
// shows or its neutral result and gives back every handle, CF object, host object and string it
// took. Failing the nth call of one I/O Kit function is the same run as failing the I/O Kit call
// at its place among all of them, so the sweep over any I/O Kit call covers each function.
// The sweep runs on a host below 2012.0, one below 2017.0 and a newer one, so that Child reads
// the element table of older hosts and text is read through each host's route; under valgrind,
// on the one below 2017.0, and each call of a route on the host that takes it.
#include <CFStandIn.h>
#include <FileManagerStandIn.h>
#include <IOKitStandIn.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "support/host_versions.h"
#include "sweeps/sound_or_neutral.h"
#include "sweeps/sweep_test.h"

namespace sweeps {
namespace {

// What fails, and how its faults are armed and counted.
struct FailingCall {
  const char* name;
  void (*arm)(Host& host, const char* name, int nth);  // nth below 1 disarms
  int (*injected)(Host& host);
};

void PrintTo(const FailingCall& call, std::ostream* out) { *out << call.name; }

void ArmIOKit(Host&, const char* name, int nth) { kzr::iokit::FailCall(name, nth); }
void ArmCF(Host&, const char* name, int nth) { kzr::cf::FailCall(name, nth); }
void ArmFileManager(Host&, const char* name, int nth) { kzr::fm::FailCall(name, nth); }
void ArmHostEntry(Host& host, const char* name, int nth) { host.FailCall(name, nth); }
int IOKitInjected(Host&) { return kzr::iokit::InjectedFaultCount(); }
int CFInjected(Host&) { return kzr::cf::InjectedFaultCount(); }
int FileManagerInjected(Host&) { return kzr::fm::InjectedFaultCount(); }
int HostInjected(Host& host) { return host.InjectedFaultCount(); }

FailingCall IOKitCall(const char* name) { return {name, ArmIOKit, IOKitInjected}; }
FailingCall CFCall(const char* name) { return {name, ArmCF, CFInjected}; }
FailingCall FileManagerCall(const char* name) { return {name, ArmFileManager, FileManagerInjected}; }
FailingCall HostEntry(const char* name) { return {name, ArmHostEntry, HostInjected}; }

// A failing call may leave a MemoryBlock unmade, which raises.
const std::set<std::string> kAddedExceptions = {"OutOfMemoryException"};

const kzr::HostVersion kSweepHosts[] = {{"2011_0", 2011.0}, {"2013_0", 2013.0}, {"2019_1", 2019.1}};

class PlatformFaultSweepTest : public SweepTest,
                               public testing::WithParamInterface<std::tuple<FailingCall, kzr::HostVersion>> {};

TEST_P(PlatformFaultSweepTest, EveryFailingCallGivesTheSoundResultOrItsNeutralOne) {
  const auto& [failing, version] = GetParam();
  const Observations& sound = SoundRun(version.version);
  Host host({.version = version.version, .siblings = kzr::host::SiblingClasses::kAll});
  int n = 1;
  for (;; ++n) {
    const int injectedBefore = failing.injected(host);
    failing.arm(host, failing.name, n);
    const std::string run = std::string(failing.name) + " failing at call " + std::to_string(n);
    const Observations seen = RunBalanced(host, run);
    const bool failed = failing.injected(host) > injectedBefore;
    failing.arm(host, failing.name, 0);
    ExpectSoundOrNeutral(seen, sound, kAddedExceptions, run);
    if (!failed || HasFailure()) break;
  }
  EXPECT_GT(n, 1) << failing.name << " never failed: the scenario does not call it";
  RecordProperty("calls_failed", n - 1);
}

const FailingCall kFailingCalls[] = {
    IOKitCall(kzr::iokit::kAnyIOKitCall),
    CFCall(kzr::cf::kAnyFailableCall),
    FileManagerCall("FSPathMakeRef"),
    FileManagerCall("FSGetCatalogInfo"),
    FileManagerCall("FSRefMakePath"),
    HostEntry("PluginNewInstance"),
    HostEntry("RuntimeArrayCreateSingleDimBoundedArray"),
    HostEntry("PluginObjectArrayInsertProc"),
    HostEntry("REALBuildString"),
    HostEntry("REALSetStringEncoding"),
    HostEntry("REALGetStringEncoding"),
    HostEntry("StringToVariant"),
    HostEntry("IntegerToVariant"),
    HostEntry("Int64ToVariant"),
    HostEntry("DoubleToVariant"),
    HostEntry("BooleanToVariant"),
    HostEntry("newMemoryBlock"),
    HostEntry("REALLoadObjectMethod"),
    HostEntry("REALLoadGlobalMethod"),
    HostEntry("REALFolderItemFromParentFSRef"),
};

using Sweep = std::tuple<FailingCall, kzr::HostVersion>;

// Every call on the host below 2017.0 (element tables, word 7, string data), then the calls of
// one route on the host that takes it.
std::vector<Sweep> Sweeps() {
  std::vector<Sweep> sweeps;
  for (const FailingCall& call : kFailingCalls) sweeps.emplace_back(call, kSweepHosts[1]);
  sweeps.emplace_back(HostEntry("REALConvertString"), kSweepHosts[0]);
  sweeps.emplace_back(HostEntry("PluginGetStringData"), kSweepHosts[1]);
  sweeps.emplace_back(HostEntry("PluginGetStringData"), kSweepHosts[2]);
  sweeps.emplace_back(HostEntry("PluginObjectArrayGetProc"), kSweepHosts[2]);
  sweeps.emplace_back(HostEntry("PluginObjectArraySetProc"), kSweepHosts[2]);
  sweeps.emplace_back(HostEntry("memoryBlockGetPtr"), kSweepHosts[2]);
  return sweeps;
}

// Every call on the other hosts: the same paths once more, which valgrind's runs leave out.
std::vector<Sweep> SweepsOnMoreHosts() {
  std::vector<Sweep> sweeps;
  for (const kzr::HostVersion* host : {&kSweepHosts[0], &kSweepHosts[2]}) {
    for (const FailingCall& call : kFailingCalls) sweeps.emplace_back(call, *host);
  }
  return sweeps;
}

std::string SweepName(const testing::TestParamInfo<Sweep>& info) {
  const FailingCall& call = std::get<0>(info.param);
  std::string name = call.name;
  if (name == kzr::iokit::kAnyIOKitCall) name = call.arm == ArmIOKit ? "AnyIOKitCall" : "AnyCFCall";
  return name + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Calls, PlatformFaultSweepTest, testing::ValuesIn(Sweeps()), SweepName);
INSTANTIATE_TEST_SUITE_P(Calls_MoreHosts, PlatformFaultSweepTest, testing::ValuesIn(SweepsOnMoreHosts()), SweepName);

}  // namespace
}  // namespace sweeps
