// Reading a snapshot file (or standard input) into memory, refusing what is too large or no
// regular file.
#include "snapshot_file.h"

#include "snapshot_error.h"

#include <snapshot/snapshot_loader.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kzr::snapshot {

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string TooLarge(uint64_t size) {
  return "the file has " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxSnapshotFileBytes) + " that a snapshot may have";
}

// Standard input to its end (a pipe or a file), refused once it holds more than a snapshot may.
std::string ReadStandardInput() {
  std::string bytes;
  char block[65536];
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SnapshotError(SystemError("cannot read standard input"));
    if (got == 0) break;
    bytes.append(block, static_cast<size_t>(got));
    if (bytes.size() > kMaxSnapshotFileBytes) throw SnapshotError(TooLarge(bytes.size()) + " (standard input, read so far)");
  }
  if (bytes.empty()) throw SnapshotError("standard input is empty");
  return bytes;
}

}  // namespace

std::string ReadSnapshotFile(const std::string& path) {
  if (path == kStandardInputPath) return ReadStandardInput();
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) throw SnapshotError(SystemError("cannot open the file"));
  struct stat status {};
  if (fstat(fileno(file.get()), &status) != 0) throw SnapshotError(SystemError("cannot read the file"));
  if (!S_ISREG(status.st_mode)) throw SnapshotError("not a regular file");
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  if (size > kMaxSnapshotFileBytes) throw SnapshotError(TooLarge(size));
  if (size == 0) throw SnapshotError("the file is empty");
  std::string bytes(size, '\0');
  if (std::fread(bytes.data(), 1, size, file.get()) != size) throw SnapshotError(SystemError("cannot read the file"));
  return bytes;
}

}  // namespace kzr::snapshot
