// Reading a snapshot file (or standard input) into memory, refusing what is too large or neither
// a regular file nor a stream.
#include "snapshot_file.h"

#include "snapshot_error.h"

#include <snapshot/snapshot_loader.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kzr::snapshot {

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

std::string TooLarge(uint64_t size) {
  return "the file has " + std::to_string(size) + " bytes, more than the " + std::to_string(kMaxSnapshotFileBytes) + " that a snapshot may have";
}

// Whether the file streams its bytes, read to their end with no size known before: a pipe (a
// FIFO, process substitution), a socket or a terminal. Other character devices (/dev/null,
// /dev/zero) are no stream of a snapshot.
bool IsStream(int fd, const struct stat& status) {
  return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || (S_ISCHR(status.st_mode) && isatty(fd));
}

// A stream to its end, refused once it holds more than a snapshot may. `what` names it in the
// messages ("standard input", "the stream"). It is read into blocks of its own, joined once its
// end is known, so that no byte is copied before then.
std::string ReadStream(int fd, const std::string& what) {
  constexpr size_t kBlockBytes = 1 << 20;
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t total = 0;
  for (size_t inLast = kBlockBytes;;) {
    if (inLast == kBlockBytes) {
      blocks.push_back(std::unique_ptr<char[]>(new char[kBlockBytes]));
      inLast = 0;
    }
    const ssize_t got = read(fd, blocks.back().get() + inLast, kBlockBytes - inLast);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SnapshotError(SystemError(("cannot read " + what).c_str()));
    if (got == 0) break;
    inLast += static_cast<size_t>(got);
    total += static_cast<size_t>(got);
    if (total > kMaxSnapshotFileBytes) throw SnapshotError(TooLarge(total) + " (" + what + ", read so far)");
  }
  if (total == 0) throw SnapshotError(what + " is empty");
  std::string bytes;
  bytes.reserve(total);
  for (std::unique_ptr<char[]>& block : blocks) {
    bytes.append(block.get(), std::min(kBlockBytes, total - bytes.size()));
    block.reset();
  }
  return bytes;
}

// A regular file of `size` bytes, whole.
std::string ReadRegularFile(int fd, uint64_t size) {
  if (size > kMaxSnapshotFileBytes) throw SnapshotError(TooLarge(size));
  if (size == 0) throw SnapshotError("the file is empty");
  std::string bytes(size, '\0');
  for (size_t done = 0; done < size;) {
    const ssize_t got = read(fd, bytes.data() + done, size - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SnapshotError(SystemError("cannot read the file"));
    if (got == 0) throw SnapshotError("cannot read the file: it became shorter while it was read");
    done += static_cast<size_t>(got);
  }
  return bytes;
}

}  // namespace

std::string ReadSnapshotFile(const std::string& path) {
  if (path == kStandardInputPath) return ReadStream(STDIN_FILENO, "standard input");
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw SnapshotError(SystemError("cannot open the file"));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) throw SnapshotError(SystemError("cannot read the file"));
  if (S_ISREG(status.st_mode)) return ReadRegularFile(file.get(), static_cast<uint64_t>(status.st_size));
  if (IsStream(file.get(), status)) return ReadStream(file.get(), "the stream");
  throw SnapshotError("neither a regular file nor a stream (a pipe or a terminal)");
}

}  // namespace kzr::snapshot
