// Loading registry snapshots into the I/O Kit stand-in.
//
// Three forms are read, told apart by their content, not their file name:
//  - an explorer's save (".ioreg"): a binary property list holding a keyed archive with every
//    entry of every plane; it names all its planes itself.
//  - `ioreg -a` output, XML or binary: one dictionary per entry, nested through
//    "IORegistryEntryChildren", as one root dictionary or an array of subtree roots. One file
//    holds one plane: "IOService" unless the source names another ("IODeviceTree=dt.plist").
//    A top-level entry of class "IORegistryEntry" is the registry root; every other top-level
//    entry becomes a child of the root in the file's plane.
//  - `ioreg` text (`ioreg -l`, with or without -w0): "+-o Name  <class C, id 0x...>" lines drawn
//    as a tree, each with its `"key" = value` lines between "{" and "}". A tree shows the plane
//    of the "PLANE:" line before it, or the source's plane, or where the source names none
//    "IODeviceTree" for a device tree and "IOService" for any other; a file may hold several
//    trees, one after another. Text around the trees (a prompt, a heading, mail or upload
//    boundaries) is left out. Text from older ioreg, with CRLF line ends or saved from a web page
//    reads too. Each place where the text shows an entry is kept as a showing of it. A file cut
//    off loads what comes before the cut (an entry line cut is kept with what it shows, marked
//    clipped; an entry cut inside its properties is left out; a file with no whole entry is
//    refused) and a line that ioreg clipped at its width loads its value as the text shown, "$"
//    included; each gives a warning. So do, one warning a kind and
//    file, what real dumps hold beyond a clean one: values shown as nothing (loaded as not
//    known), data edited by hand and values the grammar cannot read (loaded as the text shown),
//    text in Mac OS Roman. No text is refused for a value.
// The path kStandardInputPath ("-") reads standard input; a pipe, socket or terminal named as a
// file is read as standard input is, to its end.
// Several files of one machine are joined: entries with equal "IORegistryEntryID" (the `id` of
// ioreg's text) are one entry with a place in each file's plane (an explorer's save has no
// registry IDs; its entries take their entry tags as IDs; where 10.5's text prints no id, each
// plane's entries stay its own). Each plane may come from one file only: the message names the
// earlier file, how it told the plane and how to name another.
//
// A bad snapshot ends the load with one message "<file>: <what is wrong>" ("<file>: line N:
// <what is wrong>" for text) and leaves the registry as it was; nothing is installed. Files
// above kMaxSnapshotFileBytes are refused before they are read.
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

// The path that names standard input ("ssh mac ioreg -l | kzr-ioreg --snapshot - tree"): any
// form, told by its content like a file's.
inline constexpr const char* kStandardInputPath = "-";

// One snapshot file and, for `ioreg -a` output, the plane it shows (empty: "IOService").
struct SnapshotSource {
  std::string path;
  std::string plane;
  bool planeUnlessSave = false;  // the plane is for text and `ioreg -a` output; a save keeps its own
};

// The form a snapshot file is in, as its content tells.
enum class SnapshotForm { kExplorerSave, kPropertyList, kIoregText };

// Reads "PLANE=PATH" or "PATH". The text before the first "=" names a plane only when it is a
// non-empty run of ASCII letters, digits and "_" (so "./a=b.plist" is a path).
SnapshotSource ParseSnapshotArgument(const std::string& argument);

// Reads the files, checks each (IDs unique within it, no plane with a cycle) and joins them into
// `model`, replacing what it held; on error `model` is left empty. Returns the error message, or
// nothing on success. Where `warnings` is given, adds "<file>: line N: <what>" for each file
// that loads in part (cut off, clipped at ioreg's width, values ioreg showed as nothing or that
// cannot be read); where `forms` is given, sets it to the form of each source, in order.
std::optional<std::string> ReadSnapshots(const std::vector<SnapshotSource>& sources, RegistryModel& model,
                                         std::vector<std::string>* warnings = nullptr, std::vector<SnapshotForm>* forms = nullptr);

// ReadSnapshots, then InstallRegistry. Returns the error message, or nothing on success.
std::optional<std::string> LoadSnapshots(const std::vector<SnapshotSource>& sources, std::vector<std::string>* warnings = nullptr,
                                         std::vector<SnapshotForm>* forms = nullptr);

}  // namespace kzr::snapshot

#endif
