// Writing a snapshot model in the forms the loader reads: an explorer's save (every plane in
// one keyed archive, entry tags taken from the entry IDs), `ioreg -a` output of one plane
// (binary or XML, one root dictionary nested through "IORegistryEntryChildren") and `ioreg -l`
// text of one plane.
#ifndef KZR_SNAPSHOT_SNAPSHOT_WRITER_H
#define KZR_SNAPSHOT_SNAPSHOT_WRITER_H

#include <snapshot/registry_model.h>

#include <optional>
#include <string>

namespace kzr::snapshot {

enum class PlistForm { Binary, Xml };

// The bytes of an explorer's save of `model`.
std::string IoregSaveBytes(const RegistryModel& model);

// The bytes of `ioreg -a` output of `plane`, from the root down; an entry reached twice (it has
// several parents) is written under each. Nothing when the plane is unknown or nests deeper
// than the loader reads.
std::optional<std::string> IoregPlistBytes(const RegistryModel& model, const std::string& plane, PlistForm form);

// How `ioreg -l` text is written: lines whole (`width` 0, as `ioreg -l -w0` prints them), or
// clipped at `width` columns as ioreg clips them for a terminal: their first `width` - 1
// columns and "$".
struct TextForm {
  unsigned width = 0;
};

// The bytes of `ioreg -l` text of `plane`, from the root down: each entry's line
// ("+-o Name@location  <class C, id 0x..., ..., retain N>") with its tree drawing, then its
// properties between "{" and "}" (texts quoted as they are, so a text holding "\"," or "\")"
// may read back otherwise; reals and dates, which ioreg never prints, in forms of their own);
// an entry reached twice is written under each parent. Only the class of each class chain is
// written. Nothing when the plane is unknown.
std::optional<std::string> IoregTextBytes(const RegistryModel& model, const std::string& plane, TextForm form = {});

// Writes `bytes` to `path`; returns the error message, or nothing on success.
std::optional<std::string> WriteSnapshotFile(const std::string& path, const std::string& bytes);

}  // namespace kzr::snapshot

#endif
