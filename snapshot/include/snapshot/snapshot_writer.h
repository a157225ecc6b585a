// Writing a snapshot model in the two forms the loader reads: an explorer's save (every plane
// in one keyed archive, entry tags taken from the entry IDs) and `ioreg -a` output of one
// plane (binary or XML, one root dictionary nested through "IORegistryEntryChildren").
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

// Writes `bytes` to `path`; returns the error message, or nothing on success.
std::optional<std::string> WriteSnapshotFile(const std::string& path, const std::string& bytes);

}  // namespace kzr::snapshot

#endif
