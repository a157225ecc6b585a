// Reading a snapshot file into memory, refusing what is too large or no regular file.
#ifndef KZR_SNAPSHOT_SNAPSHOT_FILE_H
#define KZR_SNAPSHOT_SNAPSHOT_FILE_H

#include <string>

namespace kzr::snapshot {

// The whole file (standard input for kStandardInputPath, read to its end); raises SnapshotError
// when it cannot be read, is no regular file, is empty or is larger than kMaxSnapshotFileBytes
// (checked before reading a file).
std::string ReadSnapshotFile(const std::string& path);

}  // namespace kzr::snapshot

#endif
