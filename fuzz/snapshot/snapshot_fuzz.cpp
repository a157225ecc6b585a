// snapshot_fuzz: each input is the content of one snapshot file (an explorer's save, `ioreg -a`
// output in XML or binary, or `ioreg -l` text), read through the snapshot loader from a file in
// memory, twice: alone (as the "IOService" plane, for one-plane forms), then joined with itself
// shown as the "IODeviceTree" plane. Each load must succeed (each warning one line
// "<file>: line N: <what>") or end with one message "<file>: <what is wrong>" that leaves the
// registry empty; a loaded registry must be walkable through the I/O Kit calls; emptying it
// again must bring every book back where it stood.
#include <IOKitStandIn.h>
#include <snapshot/snapshot_loader.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "snapshot/memory_file.h"
#include "snapshot/registry_walk.h"
#include "support/fuzz_books.h"

namespace {

using kzr::snapshot::SnapshotSource;

// The standard planes that an empty registry has.
constexpr size_t kEmptyRegistryPlanes = 6;

kzr::fuzz::MemoryFile& File() {
  static kzr::fuzz::MemoryFile file;
  return file;
}

void JudgeRefusal(const std::string& error, const std::string& trace) {
  const std::string prefix = File().path() + ": ";
  if (error.size() <= prefix.size() || error.compare(0, prefix.size(), prefix) != 0) {
    kzr::fuzz::FailInput("a refused snapshot gives one message \"<file>: <what is wrong>\", not \"" + error + "\"", trace);
  }
  if (kzr::iokit::EntryCount() != 1 || kzr::iokit::PlaneNames().size() != kEmptyRegistryPlanes) {
    kzr::fuzz::FailInput("a refused snapshot (" + error + ") leaves the registry as it was", trace);
  }
}

void JudgeWarnings(const std::vector<std::string>& warnings, const std::string& trace) {
  const std::string prefix = File().path() + ": line ";
  for (const std::string& warning : warnings) {
    if (warning.compare(0, prefix.size(), prefix) != 0 || warning.find('\n') != std::string::npos) {
      kzr::fuzz::FailInput("a warning is one line \"<file>: line N: <what>\", not \"" + warning + "\"", trace);
    }
  }
}

// Loads `sources` into an empty registry, judges the outcome, and empties the registry again.
void JudgeLoad(const std::vector<SnapshotSource>& sources, const std::string& trace) {
  kzr::iokit::ResetRegistry();
  kzr::fuzz::ClearMisuseReports();
  const kzr::fuzz::BookCounts start = kzr::fuzz::CurrentBookCounts();
  std::vector<std::string> warnings;
  if (const std::optional<std::string> error = kzr::snapshot::LoadSnapshots(sources, &warnings)) {
    JudgeRefusal(*error, trace);
  } else {
    JudgeWarnings(warnings, trace);
    kzr::fuzz::WalkInstalledRegistry(trace);
  }
  kzr::iokit::ResetRegistry();
  kzr::fuzz::AbortOnMisuse(trace);
  kzr::fuzz::AbortUnlessBalanced(start, trace);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kzr::fuzz::KeepMemoryFlat();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  File().Fill(data, size);
  const std::string& path = File().path();
  JudgeLoad({SnapshotSource{path, ""}}, "loaded alone");
  JudgeLoad({SnapshotSource{path, ""}, SnapshotSource{path, "IODeviceTree"}}, "loaded and joined with itself as IODeviceTree");
  return 0;
}
