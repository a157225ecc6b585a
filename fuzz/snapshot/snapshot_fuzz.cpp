// snapshot_fuzz: each input is the content of one snapshot file (an explorer's save, or
// `ioreg -a` output in XML or binary), read through the snapshot loader from a file in memory,
// twice: alone (as the "IOService" plane, for `ioreg -a` output), then joined with itself shown
// as the "IODeviceTree" plane. Each load must succeed or end with one message
// "<file>: <what is wrong>" that leaves the registry empty; a loaded registry must be walkable
// through the I/O Kit calls; emptying it again must bring every book back where it stood.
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

// Loads `sources` into an empty registry, judges the outcome, and empties the registry again.
void JudgeLoad(const std::vector<SnapshotSource>& sources, const std::string& trace) {
  kzr::iokit::ResetRegistry();
  kzr::fuzz::ClearMisuseReports();
  const kzr::fuzz::BookCounts start = kzr::fuzz::CurrentBookCounts();
  if (const std::optional<std::string> error = kzr::snapshot::LoadSnapshots(sources)) {
    JudgeRefusal(*error, trace);
  } else {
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
