// Reading a snapshot file into memory, refusing what is too large or neither a regular file nor a
// stream.
#ifndef KZR_SNAPSHOT_SNAPSHOT_FILE_H
#define KZR_SNAPSHOT_SNAPSHOT_FILE_H

#include <string>

namespace kzr::snapshot {

// The whole file (standard input for kStandardInputPath; a pipe, socket or terminal read to its
// end as standard input is); raises SnapshotError when it cannot be read, is neither a regular file
// nor such a stream (a folder, /dev/null), is empty or is larger than kMaxSnapshotFileBytes
// (checked before reading a regular file, while reading a stream).
std::string ReadSnapshotFile(const std::string& path);

}  // namespace kzr::snapshot

#endif
