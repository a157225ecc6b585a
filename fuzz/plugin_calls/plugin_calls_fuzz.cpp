// plugin_calls_fuzz: drives the plug-in as host code does, through the host stand-in, over the
// registry of fuzz_registry.h. An input is a script (see call_steps.h for each step's operands):
//   byte 0   the host version, an index into the project's table of host versions
//   then     steps, each an opcode byte and its operands, until the input ends
// One Host per version is made at start and reused. Every input must leave the books as it
// found them and provoke no misuse; the steps abort on an answer that breaks the plug-in's rules.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/host.h"
#include "plugin_calls/call_steps.h"
#include "plugin_calls/fuzz_registry.h"
#include "support/fuzz_books.h"
#include "support/host_versions.h"

namespace {

using kzr::host::Host;

std::vector<std::unique_ptr<Host>>& Hosts() {
  static std::vector<std::unique_ptr<Host>> hosts;
  return hosts;
}

// Runs the script's steps in a fresh session, then drops every node it holds.
std::string RunScript(Host& host, kzr::fuzz::ByteScript& script, const char* versionName) {
  kzr::fuzz::CallSession session(host);
  session.Note(std::string("host ") + versionName);
  while (!script.AtEnd()) kzr::fuzz::RunStep(session, script);
  kzr::fuzz::DisarmFaults(host);
  session.DropAll();
  host.TakeExceptions();
  return session.trace();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kzr::fuzz::KeepMemoryFlat();
  kzr::fuzz::BuildFuzzRegistry();
  for (const kzr::HostVersion& version : kzr::kHostVersions) {
    Hosts().push_back(std::make_unique<Host>(
        kzr::host::HostConfig{.version = version.version, .siblings = kzr::host::SiblingClasses::kAll}));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kzr::fuzz::ByteScript script(data, size);
  const size_t choice = script.Byte() % kzr::kHostVersions.size();
  Host& host = *Hosts()[choice];
  host.Activate();
  kzr::fuzz::ClearMisuseReports();
  const kzr::fuzz::BookCounts start = kzr::fuzz::CurrentBookCounts();
  const std::string trace = RunScript(host, script, kzr::kHostVersions[choice].name);
  kzr::fuzz::AbortOnMisuse(trace);
  kzr::fuzz::AbortUnlessBalanced(start, trace);
  return 0;
}
