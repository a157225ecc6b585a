// Making and removing a test's temporary folder. Paths longer than the system's limit are
// reached one component at a time with descriptors (openat, mkdirat, unlinkat).
#include "support/files/temporary_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kzr::files {
namespace {

// Makes a uniquely named folder, fills it on request and deletes the tree in the destructor.
// Makers that take a relative name work through whole paths, while the deep ones walk from one
// directory descriptor to the next, so no single system call sees an overlong path. Removal
// descends by descriptors as well. Failures of the makers end here as exceptions carrying errno's
// text; failures during removal are passed over, as it runs in a destructor.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Removes everything inside the directory open at `fd` (which it closes), at any depth.
void EmptyDirectory(int fd) {
  // On success the stream owns `fd` and closedir closes it; on failure it is still ours to close.
  DIR* directory = fdopendir(fd);
  if (directory == nullptr) {
    close(fd);
    return;
  }
  // Names are gathered before anything is removed, because changing a directory while readdir
  // walks it may skip entries.
  std::vector<std::string> names;
  while (dirent* entry = readdir(directory)) {
    bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
    if (!dots) names.emplace_back(entry->d_name);
  }
  for (const std::string& name : names) {
    // O_NOFOLLOW makes a link to a directory fail to open, so the link itself is unlinked and its
    // target keeps its contents.
    int child = openat(dirfd(directory), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child >= 0) {
      EmptyDirectory(child);
      // AT_REMOVEDIR removes only an empty directory, so the recursion has to come first.
      unlinkat(dirfd(directory), name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(dirfd(directory), name.c_str(), 0);
    }
  }
  closedir(directory);
}

// Opens the directory at `path` (of any length) one component at a time; -1 on failure.
int OpenDeep(const std::string& path) {
  int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Starts past the leading "/", so `path` must be absolute. For "/tmp/a" it opens "tmp" (1 to 4),
  // then "a" (5 to 6), and stops at 7.
  size_t start = 1;
  while (fd >= 0 && start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    int next = openat(fd, path.substr(start, end - start).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only one descriptor is held at a time; a failed openat leaves -1 in `fd`, which ends the
    // loop.
    close(fd);
    fd = next;
    start = end + 1;
  }
  return fd;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  const char* base = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, since it would put the folder directly under "/".
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/kzr-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) Fail("mkdtemp " + pattern);
  // Given a null buffer, realpath allocates the result, which is freed below.
  char* resolved = realpath(buffer.data(), nullptr);
  if (resolved == nullptr) Fail("realpath");
  path_ = resolved;
  std::free(resolved);
}

TemporaryFolder::~TemporaryFolder() {
  int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) EmptyDirectory(fd);
  rmdir(path_.c_str());
}

std::string TemporaryFolder::PathOf(const std::string& relative) const { return path_ + "/" + relative; }

std::string TemporaryFolder::MakeFile(const std::string& relative, const std::string& contents) {
  std::string path = PathOf(relative);
  // O_EXCL makes an existing file an error instead of overwriting it.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) Fail("create " + path);
  bool written = write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
  close(fd);
  if (!written) Fail("write " + path);
  return path;
}

std::string TemporaryFolder::MakeFolder(const std::string& relative) {
  std::string path = PathOf(relative);
  if (mkdir(path.c_str(), 0755) != 0) Fail("mkdir " + path);
  return path;
}

std::string TemporaryFolder::MakeLink(const std::string& relative, const std::string& target) {
  std::string path = PathOf(relative);
  // `target` is stored as given and need not exist; a relative one is resolved from the link's own
  // folder.
  if (symlink(target.c_str(), path.c_str()) != 0) Fail("symlink " + path);
  return path;
}

std::string TemporaryFolder::MakeDeepFolder(const std::string& component, size_t minimumBytes) {
  int fd = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string path = path_;
  while (fd >= 0 && path.size() < minimumBytes) {
    // EEXIST is accepted, so a second call can go down the same folders again. From a 21-byte path
    // with a 100-byte component, each level adds 101: a minimum of 300 is met at 324, after three
    // levels.
    if (mkdirat(fd, component.c_str(), 0755) != 0 && errno != EEXIST) break;
    int next = openat(fd, component.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(fd);
    fd = next;
    path += "/" + component;
  }
  if (fd >= 0) close(fd);
  if (fd < 0 || path.size() < minimumBytes) Fail("deep folder " + component);
  return path;
}

std::string TemporaryFolder::MakeFileIn(const std::string& deepPath, const std::string& name) {
  int directory = OpenDeep(deepPath);
  if (directory < 0) Fail("open " + deepPath);
  int fd = openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  close(directory);
  if (fd < 0) Fail("create " + name);
  close(fd);
  // The returned path may be too long for open; reaching the file then takes the same walk by
  // components.
  return deepPath + "/" + name;
}

}  // namespace kzr::files
