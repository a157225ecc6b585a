// The diff command: two snapshots loaded one after the other, each as --snapshot loads it (or,
// with --plane, a file of text or `ioreg -a` output without PLANE= read in that plane), and each
// plane walked through the plug-in (walk/registry_listing.h), then compared
// (comparison/listing_comparison.h) and written as text (text/diff_writer.h) or JSON
// (json/diff_writer.h).
#include <algorithm>
#include <optional>

#include "commands/commands.h"
#include "comparison/listing_comparison.h"
#include "json/diff_writer.h"
#include "loading/snapshot_arguments.h"
#include "text/diff_writer.h"
#include "walk/registry_listing.h"
#include "walk/snapshot_planes.h"

namespace kzr::ioreg {
namespace {

constexpr int kExitSame = 0, kExitDifferent = 1, kExitTrouble = 2;

// The plane compared, once the first snapshot is loaded: the one --plane names, else IOService,
// or where that snapshot holds no IOService tree but the tree of one plane (a text dump of a
// device tree, which the loader reads as IODeviceTree), that one.
std::string PlaneCompared(RegistryReader& reader, const BrowserOptions& options) {
  if (options.planeGiven) return options.plane;
  const std::vector<std::string> planes = SnapshotPlanes(reader);
  const bool hasDefault = std::find(planes.begin(), planes.end(), options.plane) != planes.end();
  return !hasDefault && planes.size() == 1 ? planes.front() : options.plane;
}

// The entries of the snapshot's plane (`plane`, set from the first snapshot where it is empty);
// none after telling `err` why there are none. Adds the load's warnings to `warnings` and sets
// `text` where the snapshot is `ioreg` text.
std::optional<std::vector<ListedEntry>> ListSnapshot(RegistryReader& reader, const std::string& snapshot, const BrowserOptions& options,
                                                     std::string& plane, std::ostream& err, std::vector<LoadWarning>& warnings, bool& text) {
  std::optional<LoadedSnapshots> loaded = LoadNamedSnapshots({snapshot}, err, false, options.planeGiven ? options.plane : "");
  if (!loaded) return std::nullopt;
  warnings.insert(warnings.end(), loaded->warnings.begin(), loaded->warnings.end());
  text = loaded->anyText;
  if (plane.empty()) plane = PlaneCompared(reader, options);
  if (!CheckPlane(reader, plane, err, snapshot)) return std::nullopt;
  host::ObjectRef root = RootOfPlane(reader, plane, err);
  if (!root) return std::nullopt;
  return ListEntries(reader, plane, std::move(root));
}

}  // namespace

int RunDiff(RegistryReader& reader, const BrowserOptions& options, std::ostream& out, std::ostream& err) {
  try {
    bool beforeIsText = false, afterIsText = false;
    std::vector<LoadWarning> warnings;
    std::string plane;
    const std::optional<std::vector<ListedEntry>> before = ListSnapshot(reader, options.before, options, plane, err, warnings, beforeIsText);
    const std::optional<std::vector<ListedEntry>> after =
        before ? ListSnapshot(reader, options.after, options, plane, err, warnings, afterIsText) : std::nullopt;
    ShowLoadWarnings(options, warnings, err);
    if (!after) return kExitTrouble;
    const Precision precision = beforeIsText || afterIsText ? Precision::kText : Precision::kWhole;
    const std::vector<EntryChange> changes = CompareListings(*before, *after, precision);
    if (options.json) {
      JsonWriter json(out);
      WriteDiffJson(changes, json);
    } else {
      WriteDiffText(options.before, options.after, changes, out);
    }
    return changes.empty() ? kExitSame : kExitDifferent;
  } catch (const HostExceptionSeen& seen) {
    err << seen.what() << "\n";
    return kExitTrouble;
  }
}

}  // namespace kzr::ioreg
