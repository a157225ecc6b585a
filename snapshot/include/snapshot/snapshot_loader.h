// Loading registry snapshots into the I/O Kit stand-in.
//
// Two forms are read, told apart by their content, not their file name:
//  - an explorer's save (".ioreg"): a binary property list holding a keyed archive with every
//    entry of every plane; it names all its planes itself.
//  - `ioreg -a` output, XML or binary: one dictionary per entry, nested through
//    "IORegistryEntryChildren", as one root dictionary or an array of subtree roots. One file
//    holds one plane: "IOService" unless the source names another ("IODeviceTree=dt.plist").
//    A top-level entry of class "IORegistryEntry" is the registry root; every other top-level
//    entry becomes a child of the root in the file's plane.
// Several files of one machine are joined: entries with equal "IORegistryEntryID" are one entry
// with a place in each file's plane (an explorer's save has no registry IDs; its entries take
// their entry tags as IDs). Each plane may come from one file only.
//
// A bad snapshot ends the load with one message "<file>: <what is wrong>" and leaves the
// registry as it was; nothing is installed. Files above kMaxSnapshotFileBytes are refused
// before they are read.
#ifndef KZR_SNAPSHOT_SNAPSHOT_LOADER_H
#define KZR_SNAPSHOT_SNAPSHOT_LOADER_H

#include <snapshot/registry_model.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kzr::snapshot {

// 128 MiB: ten times the largest real save seen, well above any registry of a real machine.
inline constexpr uint64_t kMaxSnapshotFileBytes = 128ull * 1024 * 1024;

// One snapshot file and, for `ioreg -a` output, the plane it shows (empty: "IOService").
struct SnapshotSource {
  std::string path;
  std::string plane;
};

// Reads "PLANE=PATH" or "PATH". The text before the first "=" names a plane only when it is a
// non-empty run of ASCII letters, digits and "_" (so "./a=b.plist" is a path).
SnapshotSource ParseSnapshotArgument(const std::string& argument);

// Reads the files, checks each (IDs unique within it, no plane with a cycle) and joins them into
// `model`, replacing what it held; on error `model` is left empty. Returns the error message, or nothing on success.
std::optional<std::string> ReadSnapshots(const std::vector<SnapshotSource>& sources, RegistryModel& model);

// ReadSnapshots, then InstallRegistry. Returns the error message, or nothing on success.
std::optional<std::string> LoadSnapshots(const std::vector<SnapshotSource>& sources);

}  // namespace kzr::snapshot

#endif
